/*
 * Runs the frame loop and manages scenes, component lifecycles and routines. Step drives one frame
 * in a fixed order: clocks and input, queued callbacks, physics, starts, updates, late updates,
 * end-of-frame work, then deferred destroys and scene loads. A component enters at
 * OnComponentAttached, is woken and enabled by ActivateComponent, and joins the update lists once
 * started. Callbacks may change lists that are being walked, so removal nulls an entry or marks a
 * routine stopped, and a later pass erases it. Destroy and LoadScene calls made during a frame
 * take effect at its end.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/Camera.h"
#include "platform/Dispatcher.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneLayout.h"
#include "platform/Ui.h"
#include "platform/WallClock.h"

namespace plat {
namespace {
std::unique_ptr<Engine>& Slot() {
    static std::unique_ptr<Engine> engine;
    return engine;
}
}  // namespace

namespace detail {
double ScaledTimeNow() {
    return Engine::Get().time();
}
double UnscaledTimeNow() {
    return Engine::Get().unscaledTime();
}
std::int64_t WaitAwaiter::FrameNow() {
    return Engine::Get().frameCount();
}
}  // namespace detail

Engine& Engine::Create() {
    auto& s = Slot();
    if (!s) s.reset(new Engine());
    s_current = s.get();
    return *s;
}

// The old engine is destroyed before the new one is built, with s_current null in between. The
// dispatcher, input, event system and screen size live outside the engine, so each is reset by
// hand; clearing the dispatcher drops callbacks queued under the old engine.
void Engine::Reset() {
    auto& s = Slot();
    s_current = nullptr;
    s.reset();
    s.reset(new Engine());
    s_current = s.get();
    MainThreadDispatcher::Clear();
    Input::Reset();
    EventSystem::Reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// The fixed seed gives each new engine the same NextRandom sequence until SeedRandom is called.
Engine::Engine() : m_rng(0x6d6f6e6579ULL) {
    TouchSceneLayout();
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    m_active = std::make_unique<Scene>("Untitled", -1);
    m_persistent->m_engineOwned = m_active->m_engineOwned = true;
}

Engine* Engine::Current() {
    Engine* e = Slot().get();
    return e && !e->m_tearingDown ? e : nullptr;
}

Engine::~Engine() {
    // Tear down without calling back into a half-destroyed engine: only mark
    // everything dead and drop the routines first.
    m_tearingDown = true;
    if (s_current == this) s_current = nullptr;
    // Owners keep raw pointers to these entries, so their lists are emptied before the entries are
    // freed. The alive flag is read first because a destroyed owner must not be touched.
    for (auto& e : m_routines)
        if (e->ownerLive->alive) e->owner->m_routineEntries.clear();
    m_routines.clear();
    m_components.clear();
    m_active.reset();
    m_persistent.reset();
}

// ---- frame -----------------------------------------------------------------

void Engine::Step() {
    // While this is set, Destroy only queues its target and LoadScene only notes the scene.
    m_inFrame = true;
    ++m_frameCount;
    // Only this clock follows the time scale: at 0.5 it gains half a frame step, at 0 it stands
    // still. Waits in Seconds then hold, while those in RealSeconds go on.
    m_time += kFrameSeconds * m_timeScale;
    m_unscaledTime += kFrameSeconds;
    WallClock::FrameStepped(kFrameSeconds);

    Input::BeginFrame();
    EventSystem::FollowTouches();
    MainThreadDispatcher::Drain();

    // Physics step.
    RunUpdates(m_fixedUpdates);
    RunSystems(SystemPhase::Physics);
    ResumeRoutines(WaitKind::PhysicsStep);

    // Starts come after the physics step, so a component started here can get its first update
    // this frame but its first fixed update only in the next one.
    RunStarts();
    RunUpdates(m_updates);
    ResumeRoutines(WaitKind::NextFrame);
    RunSystems(SystemPhase::Agents);
    RunUpdates(m_lateUpdates);
    RunSystems(SystemPhase::Late);
    ResumeRoutines(WaitKind::EndOfFrame);
    RunSystems(SystemPhase::EndOfFrame);

    // The destroy queue holds raw object pointers, so it is emptied before a load frees the old
    // scene's objects.
    ProcessDestroys();
    if (m_pendingLoad >= 0) {
        // Holds a position in m_sceneList, with -1 for none; a later LoadScene in the same frame
        // replaces an earlier one. It is cleared before the load, so a request made by an unload
        // listener is kept for the next frame.
        int idx = m_pendingLoad;
        m_pendingLoad = -1;
        DoLoadScene(idx);
    }
    for (auto it = m_asyncLoads.begin(); it != m_asyncLoads.end();) {
        auto& op = it->second;
        // From 0, progress reads 0.45 after one frame and 0.9 after two. It then stays at 0.9
        // until allowSceneActivation is true.
        op->progress = std::min(0.9f, op->progress + 0.45f);
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            int idx = it->first;
            auto done = op;
            it = m_asyncLoads.erase(it);
            DoLoadScene(idx);
            done->progress = 1;
            done->isDone = true;
        } else {
            ++it;
        }
    }
    CompactComponents();
    m_inFrame = false;
}

void Engine::RunStarts() {
    // Walk the list in place: a Start may destroy components queued after it,
    // which then turn null here. Components queued meanwhile start next frame.
    const size_t n = m_pendingStart.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_pendingStart[i];
        if (!c) continue;
        m_pendingStart[i] = nullptr;
        c->m_startQueued = false;
        if (c->m_started || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->m_started = true;
        // Listed before Start, so a Start that disables it unlists it again.
        ListForUpdates(c);
        c->Start();
    }
    // Erasing by position works because m_pendingStart only grows during the walk. Destroying a
    // component nulls its slot, and CompactComponents, which does erase, runs at the end of Step
    // or in a scene load, which a frame puts off.
    m_pendingStart.erase(m_pendingStart.begin(),
                         m_pendingStart.begin() + static_cast<std::ptrdiff_t>(n));
}

// Calls the list's method on each component in entry order. The cursor is kept in the list so that
// ListForUpdates can shift it when an insertion moves the entries. If m_noPhases holds this phase
// after the call, the component is unlisted, and ListForUpdates passes it over for that phase from
// then on.
void Engine::RunUpdates(UpdateList& list) {
    list.walking = true;
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* c = list.entries[list.cursor].second;
        if (!c) continue;
        (c->*list.call)();
        // The call may have destroyed it at once; its entry is null then.
        if (list.entries[list.cursor].second == c && (c->m_noPhases & list.phase)) Unlist(list, c);
    }
    list.walking = false;
}

Engine::UpdateCounts Engine::updateCounts() const {
    auto live = [](const UpdateList& list) {
        return static_cast<int>(std::count_if(list.entries.begin(), list.entries.end(),
                                              [](const auto& e) { return e.second != nullptr; }));
    };
    return {live(m_fixedUpdates), live(m_updates), live(m_lateUpdates)};
}

// Keeps each list sorted by m_order, the attach number, so updates run in attach order however
// late a component was started or enabled again. A component that is not started and enabled is
// left out, which makes it fine to call this early.
void Engine::ListForUpdates(Component* c) {
    if (!c->m_started || !c->m_onEnableCalled || !c->isActiveAndEnabled()) return;
    for (UpdateList* list : {&m_fixedUpdates, &m_updates, &m_lateUpdates}) {
        if ((c->m_noPhases | c->m_listedPhases) & list->phase) continue;
        c->m_listedPhases |= list->phase;
        auto& entries = list->entries;
        auto at =
            std::lower_bound(entries.begin(), entries.end(), c->m_order,
                             [](const auto& e, std::uint64_t order) { return e.first < order; });
        if (at != entries.end() && at->first == c->m_order) {
            at->second = c;  // its place, left when it was unlisted
            continue;
        }
        const size_t pos = static_cast<size_t>(at - entries.begin());
        entries.insert(at, {c->m_order, c});
        // An insertion at or before the cursor moves the running entry one place right. With the
        // cursor at 2 and an insertion at 1, the running entry is now at 3; without this step it
        // would run twice. An entry inserted after the cursor still runs in this walk.
        if (list->walking && pos <= list->cursor) ++list->cursor;
    }
}

// Nulls the pointer but keeps the entry and its order number. The list stays sorted for
// lower_bound, a running walk keeps its position, and a component listed again before compaction
// gets its old place back.
void Engine::Unlist(UpdateList& list, Component* c) {
    if (!(c->m_listedPhases & list.phase)) return;
    c->m_listedPhases &= static_cast<std::uint8_t>(~list.phase);
    auto& entries = list.entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), c->m_order,
                               [](const auto& e, std::uint64_t order) { return e.first < order; });
    if (at != entries.end() && at->second == c) at->second = nullptr;
    list.dirty = true;
    m_componentsDirty = true;
}

void Engine::UnlistForUpdates(Component* c) {
    if (!c->m_listedPhases) return;
    for (UpdateList* list : {&m_fixedUpdates, &m_updates, &m_lateUpdates}) Unlist(*list, c);
}

// Systems of one phase run in the order they were added.
void Engine::RunSystems(SystemPhase p) {
    for (size_t i = 0; i < m_systems.size(); ++i)
        if (m_systems[i].phase == p && m_systems[i].fn) m_systems[i].fn();
}

Engine::SystemId Engine::AddSystem(SystemPhase phase, std::function<void()> fn) {
    SystemId id = m_nextSystemId++;
    m_systems.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemoveSystem(SystemId id) {
    for (auto& s : m_systems)
        if (s.id == id) s.fn = nullptr;
    std::erase_if(m_systems, [&](const SystemEntry& s) { return s.id == id && !m_inFrame; });
}

// ---- routines --------------------------------------------------------------

Coroutine Engine::StartRoutine(Component* owner, Routine r) {
    if (!r.Valid()) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() ||
        owner->m_destroyPending) {
        Log::Warning(
            "routine not started: the object '" +
            (owner && owner->gameObject() ? owner->gameObject()->Path() : std::string("?")) +
            "' is inactive");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = m_nextRoutineId++;
    e->owner = owner;
    // Kept in the entry so that later passes can tell whether the owner is gone without touching
    // it.
    e->ownerLive = owner->m_live;
    e->root = std::move(r);
    // The promise points into the entry. Each entry has its own heap block, so the address holds
    // when m_routines grows.
    e->root.handle().promise().state = &e->state;
    e->state.leaf = e->root.handle();
    RoutineEntry* raw = e.get();
    m_routines.push_back(std::move(e));
    owner->m_routineEntries.push_back(raw);
    ++m_waits[static_cast<int>(WaitKind::None)];
    const std::uint64_t id = raw->id;
    // Runs the routine at once, up to its first wait, before the caller receives its Coroutine.
    // One that never waits has already finished by then.
    Resume(*raw);
    NoteWait(*raw);
    return Coroutine{id};
}

// Moves the entry from the wait kind it was last counted under to its present one. m_waits thus
// holds the number of entries per kind, which ResumeRoutines uses to skip a phase. It has to
// follow each Resume: going from None to Seconds takes one from the first count and adds one to
// the second.
void Engine::NoteWait(RoutineEntry& e) {
    const WaitKind now = e.stopped ? WaitKind::None : e.state.kind;
    if (now == e.counted) return;
    --m_waits[static_cast<int>(e.counted)];
    ++m_waits[static_cast<int>(now)];
    e.counted = now;
}

// Frees the stopped entries, and must run outside the index walk of m_routines, since erasing
// shifts the positions. Each entry leaves its wait count and its living owner's list before it is
// freed.
void Engine::EraseStoppedRoutines() {
    if (!m_routinesStopped) return;
    m_routinesStopped = false;
    std::erase_if(m_routines, [this](const std::unique_ptr<RoutineEntry>& e) {
        if (!e->stopped) return false;
        --m_waits[static_cast<int>(e->counted)];
        // A destroyed owner is gone with its list; a live one forgets the entry.
        if (e->ownerLive->alive) std::erase(e->owner->m_routineEntries, e.get());
        return true;
    });
}

bool Engine::Resume(RoutineEntry& e) {
    // Cleared before resuming, because the routine's next wait is written into this same state
    // while it runs.
    e.state.kind = WaitKind::None;
    e.state.until = nullptr;
    e.state.leaf.resume();
    if (e.state.finished) {
        // An exception ends only this routine: it is logged here and does not reach Step.
        if (auto err = e.root.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::Error(std::string("routine ended by an exception: ") + ex.what());
            } catch (...) {
                Log::Error("routine ended by an exception");
            }
        }
        MarkStopped(e);
    }
    return !e.stopped;
}

void Engine::ResumeRoutines(WaitKind phase) {
    // Only the next-frame phase resumes more than one kind of wait; the
    // others are walked only while some routine waits for them.
    if (phase != WaitKind::NextFrame && m_waits[static_cast<int>(phase)] == 0) {
        EraseStoppedRoutines();
        return;
    }
    const double now = m_time, nowReal = m_unscaledTime;
    // The count is taken once, so routines started during the walk are not visited in it;
    // StartRoutine has already run them to their first wait.
    for (size_t i = 0, n = m_routines.size(); i < n; ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.stopped) continue;
        if (!e.ownerLive->alive) {
            MarkStopped(e);
            continue;
        }
        RoutineState& s = e.state;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::PhysicsStep:
                // A wait whose frame number equals the current one is not ready, so it lasts at
                // least until the next frame.
                ready = phase == WaitKind::PhysicsStep && s.frame < m_frameCount;
                break;
            case WaitKind::EndOfFrame:
                // There is no frame check here, so a wait begun earlier in a frame ends with that
                // same frame. A routine that waits for the end of frame again is visited once per
                // walk and so resumes in the next frame.
                ready = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                ready = phase == WaitKind::NextFrame && s.frame < m_frameCount;
                break;
            case WaitKind::Seconds:
                // The clock is a sum of frame steps and may land just below resumeAt through
                // rounding. The 1e-6 margin keeps such a wait from lasting one frame too long.
                ready = phase == WaitKind::NextFrame && s.frame < m_frameCount &&
                        now + 1e-6 >= s.resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = phase == WaitKind::NextFrame && s.frame < m_frameCount &&
                        nowReal + 1e-6 >= s.resumeAt;
                break;
            case WaitKind::Until:
                // The condition is tested last, so it is called only in the next-frame phase, at
                // most once per frame for each waiting routine.
                ready =
                    phase == WaitKind::NextFrame && s.frame < m_frameCount && s.until && s.until();
                break;
            case WaitKind::None:
                break;
        }
        if (ready) {
            Resume(e);
            NoteWait(e);
        }
    }
    EraseStoppedRoutines();
}

// Searches only the owner's own routines, so an id that belongs to another component does nothing.
// The entry itself is freed later by EraseStoppedRoutines.
void Engine::StopRoutine(Component* owner, Coroutine c) {
    if (!owner) return;
    for (RoutineEntry* e : owner->m_routineEntries)
        if (e->id == c.id) MarkStopped(*e);
}

void Engine::StopRoutinesOf(const Component* owner) {
    if (!owner) return;
    for (RoutineEntry* e : owner->m_routineEntries) MarkStopped(*e);
}

int Engine::RoutinesOf(const Component* owner) const {
    if (!owner) return 0;
    int n = 0;
    // Stopped entries can stay listed until the next EraseStoppedRoutines, so they are not
    // counted.
    for (const RoutineEntry* e : owner->m_routineEntries)
        if (!e->stopped) ++n;
    return n;
}

// ---- objects ---------------------------------------------------------------

void Engine::OnComponentAttached(Component* c) {
    // The number never changes afterwards and is the sort key of the update lists. On an inactive
    // object nothing more happens here, and Awake waits for activation.
    c->m_order = m_nextOrder++;
    m_components.push_back(c);
    if (c->m_gameObject->activeInHierarchy()) ActivateComponent(c);
}

// Takes a component through Awake, OnEnable and the start queue, as far as its state allows.
// Inside a creation batch it is only queued, once, so that Awake runs when the batch's objects all
// exist. Awake does not depend on the component being enabled, while OnEnable does.
void Engine::ActivateComponent(Component* c) {
    if (m_batchDepth > 0) {
        if (!c->m_awakeQueued) {
            c->m_awakeQueued = true;
            m_pendingAwake.push_back(c);
        }
        return;
    }
    if (!c->m_awoken) {
        // Set before the call, so an activation that happens within Awake does not call Awake
        // again.
        c->m_awoken = true;
        c->Awake();
        if (!c->m_live->alive || !c->isActiveAndEnabled()) return;
    }
    if (c->m_enabled && !c->m_onEnableCalled && c->isActiveAndEnabled()) {
        c->m_onEnableCalled = true;
        c->OnEnable();
        // A component enabled for the first time waits for RunStarts, and ListForUpdates below
        // turns it away. One that had already started skips the queue and is listed at once.
        if (!c->m_started && !c->m_startQueued) {
            c->m_startQueued = true;
            m_pendingStart.push_back(c);
        }
        ListForUpdates(c);
    }
}

// OnDisable is called only to match an earlier OnEnable, and clearing the flag first prevents a
// second call from within it. A queued start is left in place; RunStarts drops it if the component
// is still inactive.
void Engine::DeactivateComponent(Component* c) {
    UnlistForUpdates(c);
    if (c->m_onEnableCalled) {
        c->m_onEnableCalled = false;
        c->OnDisable();
    }
}

// Deactivating an object ends its components' routines for good, whereas DeactivateComponent alone
// leaves them running.
void Engine::OnObjectDeactivated(GameObject* obj) {
    for (auto& c : obj->m_components) StopRoutinesOf(c.get());
}

void Engine::EndCreationBatch() {
    // Only the end of the outermost batch wakes components. The depth is 0 by then, so a component
    // attached by one of these Awakes is activated directly.
    if (--m_batchDepth > 0) return;
    // In place for the same reason as RunStarts.
    for (size_t i = 0; i < m_pendingAwake.size(); ++i) {
        Component* c = m_pendingAwake[i];
        if (!c) continue;
        m_pendingAwake[i] = nullptr;
        c->m_awakeQueued = false;
        // The object may have been deactivated or marked for destruction since the component was
        // queued.
        if (c->m_gameObject && c->m_gameObject->activeInHierarchy() && !c->m_destroyPending)
            ActivateComponent(c);
    }
    // A batch opened within an Awake walks this same vector, wakes what is left and clears it. The
    // outer loop reads the size on each pass, so it then ends.
    m_pendingAwake.clear();
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : m_active.get();
    return scene->CreateObject(std::move(name), parent);
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->m_destroyPending) return;
    if (!m_inFrame) {
        DestroyObjectNow(obj);
        return;
    }
    obj->m_destroyPending = true;
    TouchSceneLayout();
    m_destroyObjects.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || c->m_destroyPending) return;
    if (!m_inFrame) {
        DestroyComponentNow(c);
        return;
    }
    c->m_destroyPending = true;
    if (c->m_gameObject) c->m_gameObject->ForgetLookups();
    TouchSceneLayout();
    // The component leaves the update lists now, though OnDisable, OnDestroy and the freeing wait
    // for the end of the frame.
    UnlistForUpdates(c);
    m_destroyComponents.push_back(c);
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (obj) DestroyObjectNow(obj);
}

void Engine::ProcessDestroys() {
    // Repeats until both queues are empty, because m_inFrame is still set and an OnDestroy that
    // calls Destroy adds to them.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (Component* c : comps)
            if (c) DestroyComponentNow(c);
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        // The object may already be freed, so it is only compared by address until it is found in
        // a scene.
        for (GameObject* o : objs) {
            // A parent destroyed in the same batch already took its children.
            bool found = false;
            for (auto& s : {m_active.get(), m_persistent.get()})
                if (s)
                    for (auto& p : s->m_objects)
                        if (p.get() == o) found = true;
            if (found) DestroyObjectNow(o);
        }
    }
}

// The order matters: OnDisable, then the routines, then OnDestroy, and the other lists forget the
// component before the erase frees it. The object pointer is read first because c is gone after
// that. A component that never ran Awake gets no OnDestroy.
void Engine::DestroyComponentNow(Component* c) {
    GameObject* obj = c->m_gameObject;
    DeactivateComponent(c);
    StopRoutinesOf(c);
    if (c->m_awoken) c->OnDestroy();
    ForgetComponent(c);
    auto& list = obj->m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    obj->ForgetLookups();
    TouchSceneLayout();
}

void Engine::DestroyObjectNow(GameObject* obj) {
    // Walks a copy, since each destroyed child removes itself from this object's child list.
    // Children go before their parent.
    for (Transform* child : std::vector<Transform*>(obj->m_transform.children()))
        DestroyObjectNow(child->gameObject());
    bool active = obj->activeInHierarchy();
    obj->m_destroyPending = true;
    TouchSceneLayout();
    // Two passes: all components are disabled and their routines stopped before the first
    // OnDestroy, which therefore still finds its sibling components in memory.
    for (auto& c : obj->m_components) {
        if (active) DeactivateComponent(c.get());
        StopRoutinesOf(c.get());
    }
    for (auto& c : obj->m_components) {
        if (c->m_awoken) c->OnDestroy();
        ForgetComponent(c.get());
    }
    obj->EndLife();
    Scene* scene = obj->m_scene;
    Transform* t = obj->transform();
    // The transform is part of the object, so it is unlinked from its parent or the scene roots
    // before the erase below frees both.
    if (t->m_parent) {
        auto& sib = t->m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    } else if (scene) {
        auto& roots = scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
    }
    if (scene) {
        auto& objs = scene->m_objects;
        for (auto it = objs.begin(); it != objs.end(); ++it)
            if (it->get() == obj) {
                objs.erase(it);
                break;
            }
    }
}

// Cuts the references to a component that is about to be freed. Slots are nulled, not erased,
// because a caller further up may be walking one of these lists by index. The alive flag tells
// routine entries that their owner is gone.
void Engine::ForgetComponent(Component* c) {
    c->m_live->alive = false;
    UnlistForUpdates(c);
    for (auto* list : {&m_components, &m_pendingStart, &m_pendingAwake, &m_destroyComponents})
        for (auto& p : *list)
            if (p == c) p = nullptr;
    m_componentsDirty = true;
}

void Engine::CompactComponents() {
    if (!m_componentsDirty) return;
    std::erase(m_components, nullptr);
    std::erase(m_pendingStart, nullptr);
    for (UpdateList* list : {&m_fixedUpdates, &m_updates, &m_lateUpdates})
        if (list->dirty && !list->walking) {
            std::erase_if(list->entries, [](const auto& e) { return e.second == nullptr; });
            list->dirty = false;
        }
    m_componentsDirty = false;
}

// ---- scenes ----------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // A scene registered again is replaced in place, so list positions held by pending loads stay
    // valid.
    for (auto& s : m_sceneList)
        if (s.buildIndex == buildIndex) {
            s.name = std::move(name);
            s.builder = std::move(builder);
            return;
        }
    m_sceneList.push_back({buildIndex, std::move(name), std::move(builder)});
}

// Returns a position in m_sceneList, not a build index: a scene with build index 7 that was
// registered first gives 0.
int Engine::FindScene(int buildIndex) const {
    for (size_t i = 0; i < m_sceneList.size(); ++i)
        if (m_sceneList[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}

int Engine::FindScene(const std::string& name) const {
    for (size_t i = 0; i < m_sceneList.size(); ++i)
        if (m_sceneList[i].name == name) return static_cast<int>(i);
    return -1;
}

// True means the scene was found, not that it is loaded: the load may still wait for the end of
// the frame or of the current build.
bool Engine::LoadScene(int buildIndex) {
    int idx = FindScene(buildIndex);
    if (idx < 0) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // Loading inside a build would destroy the objects whose Awake calls are
    // still being walked; the load waits until the build is done.
    if (m_buildingScene)
        m_chainedLoad = idx;
    else if (m_inFrame)
        m_pendingLoad = idx;
    else
        DoLoadScene(idx);
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    int idx = FindScene(name);
    if (idx < 0) {
        Log::Error("no scene named '" + name + "'");
        return false;
    }
    return LoadScene(m_sceneList[idx].buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    int idx = FindScene(name);
    if (idx < 0) {
        Log::Error("no scene named '" + name + "'");
        // Marked done although nothing loads, so a caller waiting on isDone does not wait forever.
        op->isDone = true;
        return op;
    }
    m_asyncLoads.emplace_back(idx, op);
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    int idx = FindScene(buildIndex);
    if (idx < 0) {
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return op;
    }
    return LoadSceneAsync(m_sceneList[idx].name);
}

void Engine::AddSceneUnloadListener(std::function<void(Scene&)> fn) {
    m_unloadListeners.push_back(std::move(fn));
}

// Replaces only the active scene; objects in the persistent scene and their routines carry on.
// Unload listeners run first, while the old scene's objects still exist.
void Engine::DoLoadScene(int listIndex) {
    if (m_active) {
        for (auto& l : m_unloadListeners) l(*m_active);
        for (GameObject* root : m_active->GetRootGameObjects()) DestroyObjectNow(root);
        // Routines of the old scene's components are already stopped; drop them now.
        for (auto& e : m_routines)
            if (!e->ownerLive->alive) MarkStopped(*e);
        EraseStoppedRoutines();
    }
    const SceneEntry& entry = m_sceneList[listIndex];
    m_active = std::make_unique<Scene>(entry.name, entry.buildIndex);
    TouchSceneLayout();
    m_active->m_engineOwned = true;
    if (entry.builder) {
        m_buildingScene = true;
        {
            // The batch closes before m_buildingScene is cleared, so a LoadScene made by one of
            // the Awakes run at its end is chained, not nested.
            CreationBatch batch;
            entry.builder(*m_active);
        }
        m_buildingScene = false;
    }
    CompactComponents();
    // The field is reset before the call, so a chained request runs once. If a build asks for
    // several scenes, the last one wins.
    if (m_chainedLoad >= 0) DoLoadScene(std::exchange(m_chainedLoad, -1));
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (!root || root->m_scene == m_persistent.get()) return;
    Transform* t = root->transform();
    // Detached first, because destroying the old parent with its scene would destroy its children
    // too.
    if (t->parent()) t->SetParent(nullptr, true);
    Scene* from = root->m_scene;
    auto& objs = from->m_objects;
    // Move the object and its whole subtree.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        subtree.push_back(o);
        for (Transform* c : o->transform()->children()) collect(c->gameObject());
    };
    collect(root);
    TouchSceneLayout();
    // A scene's m_objects owns children as well as roots, so each object of the subtree is moved
    // over. Only the owning pointers move; the objects keep their addresses.
    for (GameObject* o : subtree) {
        for (auto it = objs.begin(); it != objs.end(); ++it)
            if (it->get() == o) {
                m_persistent->m_objects.push_back(std::move(*it));
                objs.erase(it);
                break;
            }
        o->m_scene = m_persistent.get();
    }
    auto& roots = from->m_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
    // Only the top object joins the roots, as the others stay linked below it.
    m_persistent->m_roots.push_back(t);
}

// ---- application -----------------------------------------------------------

void Engine::SetFocus(bool focus) {
    // Repeated reports of the same state are ignored, so components hear only of changes.
    if (m_focus == focus) return;
    m_focus = focus;
    for (size_t i = 0, n = m_components.size(); i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->isActiveAndEnabled()) c->OnApplicationFocus(focus);
    }
}

// Runs once. Unlike SetFocus, it also reaches components that are disabled or inactive, provided
// they have been through Awake.
void Engine::Quit() {
    if (m_quitRequested) return;
    m_quitRequested = true;
    for (size_t i = 0, n = m_components.size(); i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_awoken) c->OnApplicationQuit();
    }
}

// ---- random ----------------------------------------------------------------

void Engine::SeedRandom(std::uint64_t seed) {
    m_rng.seed(seed);
}
std::uint64_t Engine::NextRandom() {
    return m_rng();
}

}  // namespace plat
