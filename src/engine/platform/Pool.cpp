/*
 * Recycles game objects by template name, so that repeated spawns reuse parked instances instead
 * of building new ones. An instance is built inactive under a shared holder, leaves it on Spawn
 * and returns on Despawn, where the mark it carries names the entry to go back to. The lists hold
 * references that turn empty when their object is destroyed elsewhere, so an entry is pruned
 * before its lists are used.
 */
#include "platform/Pool.h"

#include <map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneFile.h"

namespace plat {

// Lets Make, a free function, write the template name that Despawn later uses to find the entry.
struct PoolInternals {
    static void SetTemplate(PooledObject& p, std::string_view name) { p.m_template = name; }
};

namespace {

struct Entry {
    ObjectPool::Factory make;
    std::vector<Ref<GameObject>> free;
    std::vector<Ref<GameObject>> all;
    /// GameObject::destroyedCount() when the lists were last pruned: while
    /// it stands, every reference in them is still live.
    std::uint64_t prunedAt = 0;
};

struct State {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<ObjectPool::DespawnListener> listeners;
    Ref<GameObject> holder;
};

State& S() {
    static State s;
    return s;
}

// Adds an empty entry for an unknown name. The map keeps references to entries valid while others
// are added, so callers may hold one across a factory call that touches other names.
Entry& EntryOf(std::string_view name) {
    auto& e = S().entries;
    auto it = e.find(name);
    if (it == e.end()) it = e.emplace(std::string(name), Entry{}).first;
    return it->second;
}

/// The inactive root that parks free instances, in the active scene.
Transform* Holder() {
    State& s = S();
    if (!s.holder) {
        GameObject* h = Engine::Get().CreateObject("[Pool]");
        h->SetActive(false);
        s.holder = h;
    }
    return s.holder->transform();
}

void Prune(Entry& e) {
    const std::uint64_t destroyed = GameObject::destroyedCount();
    if (e.prunedAt == destroyed) return;
    e.prunedAt = destroyed;
    std::erase_if(e.free, [](const Ref<GameObject>& r) { return !r; });
    std::erase_if(e.all, [](const Ref<GameObject>& r) { return !r; });
}

// Builds one instance and records it in `all` only; the caller either puts it in `free` or hands
// it out. Without a registered factory the name goes to SceneFile. Returns null when nothing could
// be built.
GameObject* Make(std::string_view name, Entry& e) {
    Transform* holder = Holder();
    GameObject* obj = nullptr;
    {
        // Made inactive, so it wakes at its first placement, not here.
        CreationBatch batch;
        obj = e.make ? e.make(holder) : SceneFile::Instantiate(name, holder);
        if (!obj) return nullptr;
        // Must come before the batch ends, or the object would wake under the holder.
        obj->SetActive(false);
        if (obj->transform()->parent() != holder) obj->transform()->SetParent(holder, false);
        PoolInternals::SetTemplate(*obj->AddComponent<PooledObject>(), name);
    }
    e.all.push_back(obj);
    return obj;
}

}  // namespace

void ObjectPool::RegisterTemplate(std::string name, Factory make) {
    EntryOf(name).make = std::move(make);
}

// `count` is a target for the free list, not a number to add: with 3 free and a count of 5 it
// makes 2, with a count of 2 none.
int ObjectPool::Preload(std::string_view name, int count) {
    Entry& e = EntryOf(name);
    Prune(e);
    while (static_cast<int>(e.free.size()) < count) {
        GameObject* obj = Make(name, e);
        if (!obj) break;
        e.free.push_back(obj);
    }
    return static_cast<int>(e.free.size());
}

GameObject* ObjectPool::Spawn(std::string_view name, const Vec3& position, const Quat& rotation,
                              Transform* parent) {
    Entry& e = EntryOf(name);
    Prune(e);
    GameObject* obj = nullptr;
    if (!e.free.empty()) {
        obj = e.free.back().get();
        e.free.pop_back();
    } else {
        obj = Make(name, e);
    }
    if (!obj) {
        Log::Error("pool: cannot make an instance of '" + std::string(name) + "'");
        return nullptr;
    }
    obj->GetComponent<PooledObject>()->m_spawned = true;
    obj->transform()->SetParent(parent, false);
    obj->transform()->SetPosition(position);
    obj->transform()->SetRotation(rotation);
    // Activated last, so the object wakes with its parent, position and rotation already set.
    obj->SetActive(true);
    return obj;
}

void ObjectPool::Despawn(GameObject* obj) {
    if (!obj) return;
    auto* mark = obj->GetComponent<PooledObject>();
    if (!mark) {
        Log::Warning("pool: '" + obj->Path() + "' was not made by the pool; destroyed instead");
        Engine::Get().Destroy(obj);
        return;
    }
    // A second Despawn of the same object stops here, which keeps it from entering the free list
    // twice.
    if (!mark->m_spawned) return;
    mark->m_spawned = false;
    obj->SetActive(false);
    // Listeners see the object inactive but still under its old parent. It is not yet in the free
    // list, so a Spawn made by a listener cannot hand it out again.
    for (size_t i = 0; i < S().listeners.size(); ++i) S().listeners[i](*obj);
    obj->transform()->SetParent(Holder(), false);
    Entry& e = EntryOf(mark->m_template);
    Prune(e);
    e.free.push_back(obj);
}

bool ObjectPool::IsSpawned(const GameObject* obj) {
    auto* mark = obj ? obj->GetComponent<PooledObject>() : nullptr;
    return mark && mark->m_spawned;
}

int ObjectPool::FreeCount(std::string_view name) {
    Entry& e = EntryOf(name);
    Prune(e);
    return static_cast<int>(e.free.size());
}

int ObjectPool::SpawnedCount(std::string_view name) {
    Entry& e = EntryOf(name);
    Prune(e);
    int n = 0;
    for (auto& r : e.all)
        if (IsSpawned(r.get())) ++n;
    return n;
}

void ObjectPool::AddDespawnListener(DespawnListener fn) {
    S().listeners.push_back(std::move(fn));
}

// Drops the factories and listeners along with the lists, so templates must be registered again
// afterwards.
void ObjectPool::Clear() {
    S() = State{};
}

}  // namespace plat
