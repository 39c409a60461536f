/*
 * Runs state machines described by JSON controllers. The library loads a controller by name and
 * shares it read-only between animators, while each animator keeps its own state, time, triggers
 * and bools. Setters only record parameters; Step, run from Update, acts on them and changes state
 * through Enter, which also prepares what the next steps need. The state and transition pointers
 * lead into the controller, so the animator's shared pointer must keep it alive and its vectors
 * must not change.
 */
#include "platform/Animator.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace plat {
namespace {

// A function-local static exists from its first use, so controllers can be added during start-up
// in any order. std::less<> allows lookups by string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> c;
    return c;
}

std::string Str(const Json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

// ---- controller ----------------------------------------------------------------

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    // With duplicate names the first state in file order wins.
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(
    std::string_view name) const {
    for (const Parameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

float AnimatorController::ClipLength(std::string_view clip) const {
    auto it = clips.find(clip);
    return it == clips.end() ? 0 : it->second;
}

// Never returns null: problems are appended to errors and reading goes on, so the caller gets
// whatever could be read. Clips are read before states, because each state checks its clip against
// them.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc,
                                                                 std::vector<std::string>& errors) {
    auto c = std::make_shared<AnimatorController>();
    if (!doc.is_object()) {
        errors.push_back("a controller is a JSON object");
        return c;
    }
    if (auto it = doc.find("clips"); it != doc.end() && it->is_object())
        for (auto& [name, len] : it->items()) {
            if (len.is_number() && len.get<float>() >= 0)
                c->clips[name] = len.get<float>();
            else
                errors.push_back("clip '" + name + "': the length is a number of seconds >= 0");
        }
    if (auto it = doc.find("parameters"); it != doc.end() && it->is_array())
        for (const Json& p : *it) {
            Parameter param;
            param.name = Str(p, "name");
            std::string kind = Str(p, "type", "trigger");
            if (kind == "bool")
                param.kind = Parameter::Kind::Bool;
            else if (kind != "trigger")
                errors.push_back("parameter '" + param.name + "': unknown type '" + kind + "'");
            if (auto cl = p.find("cancels"); cl != p.end() && cl->is_array())
                for (const Json& n : *cl)
                    if (n.is_string()) param.cancels.push_back(n.get<std::string>());
            c->parameters.push_back(std::move(param));
        }
    if (auto it = doc.find("states"); it != doc.end() && it->is_array())
        for (const Json& s : *it) {
            State st;
            st.name = Str(s, "name");
            st.clip = Str(s, "clip");
            st.speed = Num(s, "speed", 1);
            st.next = Str(s, "next");
            st.exitTime = Num(s, "exitTime", 1);
            if (auto l = s.find("loop"); l != s.end() && l->is_boolean()) st.loop = l->get<bool>();
            if (!st.clip.empty() && !c->clips.count(st.clip))
                errors.push_back("state '" + st.name + "': no clip '" + st.clip + "'");
            c->states.push_back(std::move(st));
        }
    if (auto it = doc.find("transitions"); it != doc.end() && it->is_array())
        for (const Json& t : *it) {
            Transition tr;
            // A transition without "from" applies to every state.
            tr.from = Str(t, "from", "Any");
            tr.to = Str(t, "to");
            tr.trigger = Str(t, "trigger");
            tr.boolName = Str(t, "bool");
            if (auto v = t.find("value"); v != t.end() && v->is_boolean())
                tr.boolValue = v->get<bool>();
            c->transitions.push_back(std::move(tr));
        }
    // Without "default" the first state listed is used. With no states the name stays empty and
    // the animator has no state to enter.
    c->defaultState = Str(doc, "default", c->states.empty() ? "" : c->states.front().name);
    // Names that point nowhere would silently freeze an animator; say so now.
    auto checkState = [&](const std::string& n, const std::string& what) {
        if (!n.empty() && n != "Any" && !c->FindState(n))
            errors.push_back(what + ": no state '" + n + "'");
    };
    // These checks wait until everything is read, so a state or transition may name a state that
    // appears later in the document.
    checkState(c->defaultState, "default");
    for (const State& s : c->states) checkState(s.next, "state '" + s.name + "' next");
    for (const Transition& t : c->transitions) {
        checkState(t.from, "transition from");
        checkState(t.to, "transition to");
        if (!t.trigger.empty() && !c->FindParameter(t.trigger))
            errors.push_back("transition: no parameter '" + t.trigger + "'");
        if (!t.boolName.empty() && !c->FindParameter(t.boolName))
            errors.push_back("transition: no parameter '" + t.boolName + "'");
    }
    return c;
}

// ---- library ---------------------------------------------------------------------

std::shared_ptr<const AnimatorController> AnimatorLibrary::Find(std::string_view name) {
    // Only successful loads are kept. A missing or unparsable file is tried, and logged, again on
    // each call, while a controller with reported problems is still stored and returned.
    auto& all = Controllers();
    if (auto it = all.find(name); it != all.end()) return it->second;
    const std::string path = Application::dataRoot() + "/animation/" + std::string(name) + ".json";
    std::string error;
    auto doc = ReadJsonFile(path, error);
    if (!doc) {
        Log::Error("no animator controller '" + std::string(name) + "' (" + error + ")");
        return nullptr;
    }
    std::vector<std::string> errors;
    std::shared_ptr<const AnimatorController> c = AnimatorController::FromJson(*doc, errors);
    for (const auto& e : errors) Log::Error(path + ": " + e);
    if (!c) return nullptr;
    all.emplace(std::string(name), c);
    return c;
}

// Replaces a controller of the same name. Animators already holding the old one keep it through
// their shared pointer.
void AnimatorLibrary::Add(std::string name, std::shared_ptr<const AnimatorController> c) {
    Controllers()[std::move(name)] = std::move(c);
}

void AnimatorLibrary::Clear() {
    Controllers().clear();
}

// ---- animator --------------------------------------------------------------------

void Animator::Awake() {
    // A controller given through SetController before this point takes precedence over the
    // serialised name.
    if (!m_ctrl && !m_Controller.empty()) m_ctrl = AnimatorLibrary::Find(m_Controller);
    Restart();
}

void Animator::OnEnable() {
    Restart();
}

void Animator::Update() {
    Step(Engine::Get().deltaTime());
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    m_ctrl = std::move(c);
    // Needed because the state and the leaving transitions still point into the previous
    // controller.
    Restart();
}

// Parameters are cleared too, so a trigger or bool set before the object is enabled does not
// survive the enabling.
void Animator::Restart() {
    m_triggers.clear();
    m_bools.clear();
    m_state = nullptr;
    m_time = 0;
    if (m_ctrl) Enter(m_ctrl->FindState(m_ctrl->defaultState));
}

// Entering a null state is allowed and leaves the animator idle: Step returns at once until Play
// or a restart finds a state.
void Animator::Enter(const AnimatorController::State* s, float normalizedTime) {
    m_state = s;
    m_time = normalizedTime;
    m_leaving.clear();
    m_clipLength = 0;
    if (!s || !m_ctrl) return;
    // Two passes give the state's own transitions priority over those from "Any", whatever their
    // order in the file. "Any" transitions leading back to this state are left out, so they cannot
    // restart it.
    for (const auto& t : m_ctrl->transitions)
        if (t.from != "Any" && t.from == s->name) m_leaving.push_back(&t);
    for (const auto& t : m_ctrl->transitions)
        if (t.from == "Any" && t.to != s->name) m_leaving.push_back(&t);
    m_clipLength = m_ctrl->ClipLength(s->clip);
}

void Animator::Warn(std::string_view what, std::string_view name) const {
    Log::Warning("animator of '" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                 "': no " + std::string(what) + " '" + std::string(name) + "' in '" + m_Controller +
                 "'");
}

// An unknown name is still stored after the warning. Without a controller the trigger is kept
// silently, until the restart that comes with a controller clears it.
void Animator::SetTrigger(std::string_view name) {
    const AnimatorController::Parameter* p = m_ctrl ? m_ctrl->FindParameter(name) : nullptr;
    if (m_ctrl && !p) Warn("parameter", name);
    // Cancelled triggers go before this one is set, so a trigger that lists itself still ends up
    // set.
    if (p)
        for (const std::string& c : p->cancels) m_triggers.erase(c);
    m_triggers[std::string(name)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = m_triggers.find(name); it != m_triggers.end()) m_triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.find(name) != m_triggers.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (m_ctrl && !m_ctrl->FindParameter(name)) Warn("parameter", name);
    m_bools[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

// Enters the state at once, without looking at conditions, and can restart the current state.
// Triggers already set stay set and may fire on the next step.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const AnimatorController::State* s = m_ctrl ? m_ctrl->FindState(stateName) : nullptr;
    if (layer != 0 || !s) {
        Warn("state", stateName);
        return;
    }
    Enter(s, normalizedTime);
}

bool Animator::HasState(std::string_view stateName) const {
    return m_ctrl && m_ctrl->FindState(stateName);
}

float Animator::GetClipLength(std::string_view clip) const {
    return m_ctrl ? m_ctrl->ClipLength(clip) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || !m_state) return info;
    info.name = m_state->name;
    info.normalizedTime = m_time;
    info.length = m_ctrl->ClipLength(m_state->clip);
    return info;
}

// When both a trigger and a bool are named, both must hold. A bool that was never set reads as
// false, so a transition waiting for false can fire straight away.
bool Animator::Conditions(const AnimatorController::Transition& t) const {
    if (t.trigger.empty() && t.boolName.empty()) return false;  // only exit times move freely
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) return false;
    return true;
}

// Makes at most one state change per call. When a transition fires, the step's time is not added
// to the new state, which starts at 0.
void Animator::Step(float dt) {
    if (!m_ctrl || !m_state) return;
    // The state's own transitions first, then those from "Any".
    const AnimatorController::Transition* fire = nullptr;
    for (const AnimatorController::Transition* t : m_leaving)
        if (Conditions(*t)) {
            fire = t;
            break;
        }
    if (fire) {
        // Consumed before entering, otherwise the same trigger could fire another transition on
        // the next step.
        if (!fire->trigger.empty()) m_triggers.erase(fire->trigger);
        Enter(m_ctrl->FindState(fire->to));
        return;
    }
    const float length = m_clipLength;
    // Guards the division: without a clip length the state counts as finished, and max keeps a
    // later start time given to Play. Otherwise time is a fraction of the clip: a step of 0.05 s
    // in a 0.25 s clip at normal speed adds 0.2.
    if (length <= 0)
        m_time = std::max(m_time, 1.0f);
    else
        m_time += dt * speed * m_state->speed / length;
    // Time past exitTime is dropped, not carried into the next state.
    if (!m_state->next.empty() && m_time >= m_state->exitTime)
        Enter(m_ctrl->FindState(m_state->next));
}

}  // namespace plat
