/*
 * Holds a scene's object storage and root list and looks objects up by path, while a counter
 * shared by all scenes rises with each object created, so code that keeps data derived from the
 * layout can compare versions to see whether it is stale.
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/SceneLayout.h"

namespace plat {

namespace {
std::uint64_t g_sceneLayout = 0;
}  // namespace

std::uint64_t SceneLayoutVersion() {
    return g_sceneLayout;
}

void TouchSceneLayout() {
    ++g_sceneLayout;
}

Scene::~Scene() {
    if (m_engineOwned) return;
    // The engine still lists the components of these objects; destroying them
    // through it takes them off its lists before they are freed.
    for (Transform* root : std::vector<Transform*>(m_roots))
        Engine::Get().DestroyImmediate(root->gameObject());
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name), this);
    GameObject* raw = obj.get();
    m_objects.push_back(std::move(obj));
    TouchSceneLayout();
    m_roots.push_back(raw->transform());
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : m_roots)
        if (!t->gameObject()->m_destroyPending) out.push_back(t->gameObject());
    return out;
}

// Root names may repeat: when the rest of the path is not found under one root, the search goes on
// to the next root of that name. "Canvas/HUD" splits into root "Canvas" and "HUD" for
// Transform::Find.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (Transform* t : m_roots) {
        if (t->gameObject()->name() != root || t->gameObject()->m_destroyPending) continue;
        if (slash == std::string_view::npos) return t->gameObject();
        if (Transform* f = t->Find(path.substr(slash + 1))) return f->gameObject();
    }
    return nullptr;
}

}  // namespace plat
