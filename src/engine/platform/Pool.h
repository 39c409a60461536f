#pragma once
// The object pool, by template name.
//
// Spawn takes a free instance of the template (or makes one) and places it:
// parent, then world position and rotation, then activation, so OnEnable
// and anything that reacts to placement see the final place. Despawn
// deactivates the instance (its OnDisable runs and its routines stop), tells
// the despawn listeners (tweens kill theirs there) and parks it, inactive,
// under the pool's holder object until the next Spawn.
//
// Templates are the files of PrefabLibrary unless a factory is registered
// under the name. Instances belong to the scene they were made in and go
// with it; the pool forgets them then.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

/// Marks an instance made by the pool.
class PooledObject : public Component {
  public:
    const std::string& templateName() const { return m_template; }
    /// Placed by Spawn and not yet despawned.
    bool isSpawned() const { return m_spawned; }

  private:
    friend class ObjectPool;
    friend struct PoolInternals;
    std::string m_template;
    bool m_spawned = false;
};

class ObjectPool {
  public:
    /// Makes one instance as a child of `parent`; returns its root.
    using Factory = std::function<GameObject*(Transform* parent)>;
    using DespawnListener = std::function<void(GameObject&)>;

    /// Makes the template's instances with `make` instead of its file.
    static void RegisterTemplate(std::string name, Factory make);
    /// Makes free instances until `count` are free; returns how many are free.
    static int Preload(std::string_view name, int count);
    /// An active instance at the world position and rotation, a child of
    /// `parent` (a scene root when null). Null when the template cannot be made.
    static GameObject* Spawn(std::string_view name, const Vec3& position,
                             const Quat& rotation = Quat::identity(), Transform* parent = nullptr);
    /// Returns a spawned instance to its pool. An object the pool did not make
    /// is destroyed (with a warning); a free one is left alone.
    static void Despawn(GameObject* obj);
    static bool IsSpawned(const GameObject* obj);
    static int FreeCount(std::string_view name);
    static int SpawnedCount(std::string_view name);
    static void AddDespawnListener(DespawnListener fn);
    /// Forgets every template, instance and listener.
    static void Clear();
};

}  // namespace plat
