#pragma once
// The engine: frame loop, time, scene list, routines, application events.
//
// One frame (Step) runs, in order:
//   input (the events fed since the last frame, the first finger to the UI);
//   main-thread dispatch queue;
//   physics step (FixedUpdate, physics systems, PhysicsStep waits); pending
//   Start calls; Update; routines waiting for the
//   next frame, seconds, real seconds or a condition; agent systems; LateUpdate;
//   late systems; EndOfFrame waits; end-of-frame systems; deferred destroys
//   and scene loads.
//
// The game logic steps at a fixed 60 Hz whatever the display does: a frame is
// always 1/60 s of unscaled time, times the time scale for scaled time.
//
// Everything is reachable from tests without a window: Engine::Reset() gives
// a fresh engine, Step() advances one frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace plat {

enum class SystemPhase { Physics, Agents, Late, EndOfFrame };

class Engine {
  public:
    static Engine& Get() { return s_current ? *s_current : Create(); }
    /// The engine, or null when there is none or it is being torn down.
    static Engine* Current();
    /// Destroys every scene and object and starts a fresh engine.
    static void Reset();

    // ---- frame ------------------------------------------------------------
    void Step();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    bool inFrame() const { return m_inFrame; }
    /// Components a frame visits in each update phase (a component drops out
    /// of a phase its type does not override after its first visit).
    struct UpdateCounts {
        int fixedUpdate = 0, update = 0, lateUpdate = 0;
    };
    UpdateCounts updateCounts() const;

    // ---- time ----------------------------------------------------------------
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    float deltaTime() const { return static_cast<float>(kFrameSeconds * m_timeScale); }
    float unscaledDeltaTime() const { return static_cast<float>(kFrameSeconds); }
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    std::int64_t frameCount() const { return m_frameCount; }
    int targetFrameRate = 60;

    // ---- scenes ---------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(m_sceneList.size()); }
    /// Loads a scene; inside a frame it happens at the end of the frame, and
    /// a load asked for while a scene is being built (by a component's Awake)
    /// follows right after that build. Returns false when no such scene is
    /// registered.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    /// Loads over the next frames; the operation says when it is done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    Scene* activeScene() const { return m_active.get(); }
    /// The scene of objects kept across loads.
    Scene* persistentScene() const { return m_persistent.get(); }
    void DontDestroyOnLoad(GameObject* root);
    /// Called just before a scene's objects are destroyed by a load.
    void AddSceneUnloadListener(std::function<void(Scene&)> fn);

    /// First component of the type in the active scene, then in kept objects.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (m_active)
            if (auto* t = m_active->FindObjectOfType<T>(includeInactive)) return t;
        if (m_persistent) return m_persistent->FindObjectOfType<T>(includeInactive);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (m_active) out = m_active->FindObjectsOfType<T>(includeInactive);
        if (m_persistent) {
            auto more = m_persistent->FindObjectsOfType<T>(includeInactive);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    /// Creates a root object in the active scene.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys at the end of the frame (at once outside a frame).
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);

    // ---- systems -------------------------------------------------------------
    using SystemId = std::uint64_t;
    SystemId AddSystem(SystemPhase phase, std::function<void()> fn);
    void RemoveSystem(SystemId id);

    // ---- application ---------------------------------------------------------
    bool hasFocus() const { return m_focus; }
    /// Tells every active component that the application gained or lost focus.
    void SetFocus(bool focus);
    /// Tells every active component that the application quits.
    void Quit();
    bool quitRequested() const { return m_quitRequested; }

    // ---- random ------------------------------------------------------------
    void SeedRandom(std::uint64_t seed);
    std::uint64_t NextRandom();

    // ---- routines (used by Component) ----------------------------------------
    Coroutine StartRoutine(Component* owner, Routine r);
    void StopRoutine(Component* owner, Coroutine c);
    void StopRoutinesOf(const Component* owner);
    int RoutinesOf(const Component* owner) const;

    // ---- object bookkeeping (used by GameObject/Component) -------------------
    void OnComponentAttached(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void OnObjectDeactivated(GameObject* obj);
    /// While a batch is open, Awake/OnEnable of new components wait until it
    /// closes, so builders can set fields first (as an editor would).
    void BeginCreationBatch() { ++m_batchDepth; }
    void EndCreationBatch();

  private:
    Engine();
    ~Engine();
    /// Makes the engine when there is none (Get's slow path).
    static Engine& Create();
    // The engine Get returns, kept beside the owning slot so that the frame's
    // many calls read one pointer.
    static inline Engine* s_current = nullptr;
    friend struct std::default_delete<Engine>;

    using RoutineEntry = detail::RoutineEntry;

    /// Resumes the routines whose wait ends in this phase of the frame.
    void ResumeRoutines(WaitKind phase);
    bool Resume(RoutineEntry& e);
    /// Marks a routine stopped; it leaves the list after the phase's walk.
    void MarkStopped(RoutineEntry& e) {
        e.stopped = true;
        m_routinesStopped = true;
    }
    /// Keeps the count of routines per kind of wait up to date after `e` ran.
    void NoteWait(RoutineEntry& e);
    /// Drops the stopped routines, keeping the others in start order.
    void EraseStoppedRoutines();
    void RunStarts();
    void RunSystems(SystemPhase p);
    void ProcessDestroys();
    void DoLoadScene(int listIndex);
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CompactComponents();

    // An update list: the started components, active and enabled, that have
    // the phase, in creation order. Entries leave by turning null (their
    // order stays, so a component that comes back finds its place) and are
    // compacted outside the walks; the walk's cursor moves with insertions
    // before it, so a component enabled during a walk is visited exactly
    // when it sits after the one being updated.
    struct UpdateList {
        std::uint8_t phase;
        void (Component::*call)();
        std::vector<std::pair<std::uint64_t, Component*>> entries;
        size_t cursor = 0;
        bool walking = false;
        bool dirty = false;
    };
    /// Lists `c` in the phases it has, once it is started, enabled and active.
    void ListForUpdates(Component* c);
    void UnlistForUpdates(Component* c);
    void Unlist(UpdateList& list, Component* c);
    void RunUpdates(UpdateList& list);
    friend class Component;
    /// Drops every engine list's pointer to a component that is going away.
    void ForgetComponent(Component* c);
    int FindScene(int buildIndex) const;
    int FindScene(const std::string& name) const;

    bool m_tearingDown = false;
    float m_timeScale = 1;
    double m_time = 0, m_unscaledTime = 0;
    std::int64_t m_frameCount = 0;
    bool m_inFrame = false;
    bool m_focus = true;
    bool m_quitRequested = false;

    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> m_sceneList;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    int m_pendingLoad = -1;
    bool m_buildingScene = false;
    int m_chainedLoad = -1;  // asked for while a scene was being built
    std::vector<std::pair<int, std::shared_ptr<AsyncOperation>>> m_asyncLoads;
    std::vector<std::function<void(Scene&)>> m_unloadListeners;

    std::vector<Component*> m_components;  // every live component, attach order
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_pendingAwake;
    UpdateList m_fixedUpdates{Component::kFixedPhase, &Component::FixedUpdate, {}};
    UpdateList m_updates{Component::kUpdatePhase, &Component::Update, {}};
    UpdateList m_lateUpdates{Component::kLatePhase, &Component::LateUpdate, {}};
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    bool m_componentsDirty = false;
    int m_batchDepth = 0;
    std::uint64_t m_nextOrder = 1;

    // Every routine, in start order (the order they resume in); each owner
    // also lists its own, so stopping or counting them walks only those.
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextRoutineId = 1;
    bool m_routinesStopped = false;
    // Routines listed per kind of wait they were last left in: a phase whose
    // kind no routine waits for is not walked.
    int m_waits[static_cast<int>(WaitKind::Until) + 1] = {};

    struct SystemEntry {
        SystemId id;
        SystemPhase phase;
        std::function<void()> fn;
    };
    std::vector<SystemEntry> m_systems;
    SystemId m_nextSystemId = 1;

    std::mt19937_64 m_rng;
};

/// Static accessors in the engine's own words.
struct Time {
    static float deltaTime() { return Engine::Get().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
    static float timeScale() { return Engine::Get().timeScale(); }
    static void SetTimeScale(float s) { Engine::Get().SetTimeScale(s); }
    static double time() { return Engine::Get().time(); }
    static double unscaledTime() { return Engine::Get().unscaledTime(); }
    static std::int64_t frameCount() { return Engine::Get().frameCount(); }
};

/// Scoped creation batch (see Engine::BeginCreationBatch).
class CreationBatch {
  public:
    CreationBatch() { Engine::Get().BeginCreationBatch(); }
    ~CreationBatch() { Engine::Get().EndCreationBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace plat
