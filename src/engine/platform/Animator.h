#pragma once
// The animator model: states that play clips, parameters, and transitions.
//
// A controller (data/animation/<name>.json, or built in code) names its
// clips with their lengths, its states, its parameters and its transitions:
//
//   { "clips": { "PopupShow": 0.25, "PopupHide": 0.25 },
//     "default": "Idle",
//     "parameters": [ { "name": "Show", "type": "trigger", "cancels": ["Hide"] },
//                     { "name": "Walk", "type": "bool" } ],
//     "states": [ { "name": "Idle" },
//                 { "name": "Show", "clip": "PopupShow", "next": "Open" },
//                 { "name": "Open", "loop": true } ],
//     "transitions": [ { "from": "Any", "to": "Show", "trigger": "Show" },
//                      { "from": "Open", "to": "Walk", "bool": "Walk", "value": true } ] }
//
// Each animator step (once a frame, in scaled time times `speed`):
//   1. the first transition whose conditions hold fires: those from "Any"
//      first, then those from the current state, in file order; a transition
//      from "Any" never re-enters the current state; the triggers it used are
//      consumed;
//   2. otherwise the state's normalised time advances by dt / clip length
//      (a state without a clip, or of length 0, is at 1 at once), and a
//      state with "next" moves there when its time reaches 1 (its
//      "exitTime" if given).
// A trigger stays set until a transition consumes it or it is reset.
// Setting a trigger clears the triggers it "cancels", so a "Show" set after a
// "Hide" that has not fired yet wins over it.
// Activating the object restarts the controller: default state, time 0,
// every parameter cleared.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Object.h"

namespace plat {

struct AnimatorController {
    struct Parameter {
        enum class Kind { Trigger, Bool };
        std::string name;
        Kind kind = Kind::Trigger;
        std::vector<std::string> cancels{};  ///< triggers cleared when this one is set
    };
    struct State {
        std::string name;
        std::string clip{};  ///< empty: no clip
        float speed = 1;     ///< multiplies the animator's speed in this state
        bool loop = false;   ///< informational: a looping clip keeps counting past 1
        std::string next{};  ///< state entered when the time reaches exitTime
        float exitTime = 1;
    };
    struct Transition {
        std::string from;  ///< a state name or "Any"
        std::string to;
        std::string trigger{};   ///< empty: no trigger condition
        std::string boolName{};  ///< empty: no bool condition
        bool boolValue = true;
    };

    std::map<std::string, float, std::less<>> clips;  ///< clip lengths in seconds
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;

    const State* FindState(std::string_view name) const;
    const Parameter* FindParameter(std::string_view name) const;
    float ClipLength(std::string_view clip) const;

    /// Reads a controller document; problems go to `errors`.
    static std::shared_ptr<AnimatorController> FromJson(const Json& doc,
                                                        std::vector<std::string>& errors);
};

/// Controllers by name: data/animation/<name>.json, read once and kept;
/// tests may add controllers in memory.
class AnimatorLibrary {
  public:
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
    static void Add(std::string name, std::shared_ptr<const AnimatorController> c);
    static void Clear();
};

struct AnimatorStateInfo {
    std::string name;          ///< empty when the animator has no state
    float normalizedTime = 0;  ///< 0 at entry, 1 at the clip's end (beyond 1 when looping)
    float length = 0;          ///< the clip's length in seconds
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
  public:
    /// Name of the controller in the library (serialised).
    std::string m_Controller;
    /// Playback speed factor, 1 normal, 0 frozen.
    float speed = 1;

    /// Uses this controller instead of the named one and restarts.
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return m_ctrl.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Jumps to a state by name at a normalised time; an unknown name warns.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    bool HasState(std::string_view stateName) const;
    /// Length of a clip of the controller in seconds (0 when unknown).
    float GetClipLength(std::string_view clip) const;
    /// The current state; only layer 0 exists.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    /// One step of `dt` seconds (the engine's frame calls it with scaled time).
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Restart();
    void Enter(const AnimatorController::State* s, float normalizedTime = 0);
    bool Conditions(const AnimatorController::Transition& t) const;
    void Warn(std::string_view what, std::string_view name) const;

    std::shared_ptr<const AnimatorController> m_ctrl;
    const AnimatorController::State* m_state = nullptr;
    float m_time = 0;
    /// Taken on entering a state: the transitions that can leave it, in the
    /// controller's order (those from it first, then those from "Any" that
    /// lead elsewhere), and its clip's length, so a step compares no names.
    std::vector<const AnimatorController::Transition*> m_leaving;
    float m_clipLength = 0;
    std::map<std::string, bool, std::less<>> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
};

}  // namespace plat
