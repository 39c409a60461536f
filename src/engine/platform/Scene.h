#pragma once
// Scenes: the set of objects of one loaded level, and the scene list.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace plat {

class Scene {
  public:
    /// A scene of one's own (tests, tools) may be made too; its objects are
    /// destroyed with it through the engine, like any destroyed object.
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    ~Scene();

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }

    /// Creates an active object, a root or a child of `parent`.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    /// An object by "/"-separated path from a root ("Canvas/HUD/Money").
    GameObject* Find(std::string_view path) const;
    /// Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : m_objects) {
            if (o->m_destroyPending || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : m_objects) {
            if (o->m_destroyPending || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    /// Calls fn(component) for the components FindObjectsOfType<Component>
    /// would list, in its order, without making the list.
    template <typename Fn>
    void ForEachComponent(bool includeInactive, Fn&& fn) const {
        for (auto& o : m_objects) {
            if (o->m_destroyPending || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->m_components)
                if (!c->m_destroyPending) fn(*c);
        }
    }

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    bool m_engineOwned = false;  // the engine tears its own scenes down itself
};

/// Builds a scene's content; scene files and code both register one.
using SceneBuilder = std::function<void(Scene&)>;

/// Progress of an asynchronous scene load.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
};

}  // namespace plat
