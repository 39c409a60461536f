/*
 * Each test drives one Animator by hand through a small popup controller and checks the name of
 * the state it lands in. The fixture registers the controller under a name and hands that name to
 * the animator. From there time passes only through explicit Step calls, so clip progress can be
 * worked out exactly. The last test leaves the animator aside and checks what the parser reports
 * about a faulty document.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace plat {
namespace {

// Show and Hide cancel each other, so at most one of the two is pending. Idle and End have neither
// a clip nor a next state, so the animator rests there until a trigger moves it.
const char* kPopup = R"({
  "clips": { "PopupShow": 0.25, "PopupHide": 0.5 },
  "default": "Idle",
  "parameters": [ { "name": "Show", "type": "trigger", "cancels": ["Hide"] },
                  { "name": "Hide", "type": "trigger", "cancels": ["Show"] },
                  { "name": "Busy", "type": "bool" } ],
  "states": [ { "name": "Idle" },
              { "name": "Show", "clip": "PopupShow", "next": "Open" },
              { "name": "Open", "loop": true },
              { "name": "Hide", "clip": "PopupHide", "next": "End" },
              { "name": "End" },
              { "name": "Work", "loop": true } ],
  "transitions": [ { "from": "Any", "to": "Show", "trigger": "Show" },
                   { "from": "Any", "to": "Hide", "trigger": "Hide" },
                   { "from": "Open", "to": "Work", "bool": "Busy", "value": true },
                   { "from": "Work", "to": "Open", "bool": "Busy", "value": false } ]
})";

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        std::vector<std::string> errors;
        // The library is filled through static calls and so outlives the engine's objects, which
        // is why TearDown clears it separately.
        AnimatorLibrary::Add("Popup", AnimatorController::FromJson(Json::parse(kPopup), errors));
        EXPECT_TRUE(errors.empty());
        GameObject* o = Engine::Get().CreateObject("Popup");
        {
            // The controller name is set inside the batch's scope, so it is already in place when
            // the batch closes.
            CreationBatch batch;
            anim = o->AddComponent<Animator>();
            anim->m_Controller = "Popup";
        }
    }
    void TearDown() override {
        AnimatorLibrary::Clear();
        Engine::Reset();
    }
    std::string State() const { return anim->GetCurrentAnimatorStateInfo(0).name; }
    /// Steps until the state changes or `seconds` pass; returns the seconds taken.
    float RunUntilLeaves(float seconds) {
        // Time is counted in whole steps of 0.05 s, so the result can overshoot the true length by
        // up to one step; callers need a tolerance just above that.
        std::string from = State();
        float t = 0;
        while (State() == from && t < seconds) {
            anim->Step(0.05f);
            t += 0.05f;
        }
        return t;
    }
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggersRunTheClipsToTheirEndState) {
    EXPECT_EQ(State(), "Idle");
    anim->SetTrigger("Show");
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Show");
    EXPECT_FALSE(anim->IsTriggerSet("Show"));  // consumed
    EXPECT_NEAR(RunUntilLeaves(2), 0.25f, 0.051f);
    EXPECT_EQ(State(), "Open");
    anim->SetTrigger("Hide");
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Hide");
    // The step that took the trigger added nothing to Hide's own time: 0.25 s of a 0.5 s clip
    // gives exactly 0.5 below, and the next 0.25 s reaches End.
    anim->Step(0.25f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().length, 0.5f);
    anim->Step(0.25f);
    EXPECT_EQ(State(), "End");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("End"));
}

TEST_F(AnimatorTest, AShowSetAfterAPendingHideWins) {
    anim->Play("Open");
    anim->SetTrigger("Hide");
    anim->SetTrigger("Show");
    // The cancelling happens when Show is set, before any step has run.
    EXPECT_FALSE(anim->IsTriggerSet("Hide"));
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Show");
    // And a Show during the closing animation reopens.
    anim->Play("Hide");
    anim->Step(0.1f);
    anim->SetTrigger("Show");
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Show");
}

TEST_F(AnimatorTest, BoolsSpeedAndPlayByName) {
    anim->Play("Open");
    anim->SetBool("Busy", true);
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Work");
    anim->SetBool("Busy", false);
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Open");

    // Starting halfway leaves 0.125 s of the 0.25 s clip. At speed 0 even a ten second step uses
    // none of it.
    anim->Play("Show", 0, 0.5f);
    anim->speed = 0;
    anim->Step(10);
    EXPECT_EQ(State(), "Show");
    anim->speed = 2;
    anim->Step(0.0625f);  // half the remaining 0.125 s at double speed
    EXPECT_EQ(State(), "Open");

    // SetSink returns the sink it replaces, so the silent one covers only the Play of an unknown
    // name, which must leave the current state as it was.
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    anim->Play("NoSuchState");
    Log::SetSink(old);
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(anim->GetClipLength("PopupHide"), 0.5f);
}

TEST_F(AnimatorTest, AStatesOwnTransitionGoesBeforeOneFromAnyAndAnyNeverReentersItsTarget) {
    // "Any" is listed first, yet Open's own transition to Work wins.
    anim->Play("Open");
    anim->SetBool("Busy", true);
    anim->SetTrigger("Show");
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Work");
    EXPECT_TRUE(anim->IsTriggerSet("Show")) << "left for the next step";
    // Busy is still true, so Work's own way back to Open does not apply and the waiting trigger is
    // taken through "Any".
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Show");
    // In Show, a Show trigger does not start Show again: its time runs on.
    anim->Step(0.1f);
    anim->SetTrigger("Show");
    anim->Step(0.05f);
    EXPECT_EQ(State(), "Show");
    // 0.1 s and 0.05 s add up to 0.15 of 0.25 s, which is 0.6; a restart would have lost the first
    // 0.1 s.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 1e-4);
}

TEST_F(AnimatorTest, ReactivationRestartsAtTheDefaultStateWithParametersCleared) {
    anim->Play("End");
    anim->SetBool("Busy", true);
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    // No step is needed: switching the object back on is enough to return to the default state.
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("Busy"));
}

TEST_F(AnimatorTest, ControllerDocumentsThatPointNowhereAreReported) {
    std::vector<std::string> errors;
    AnimatorController::FromJson(Json::parse(R"({ "clips": { "A": -1 },
        "states": [ { "name": "S", "clip": "B", "next": "Gone" } ],
        "transitions": [ { "from": "S", "to": "T", "trigger": "Go" } ] })"),
                                 errors);
    std::vector<std::string> expected = {
        "clip 'A': the length is a number of seconds >= 0", "state 'S': no clip 'B'",
        "state 'S' next: no state 'Gone'", "transition to: no state 'T'",
        "transition: no parameter 'Go'"};
    // The lists are compared whole, so the order counts too: clips, then states, then transitions.
    // One fault does not stop the parsing, and the single transition yields two messages, one for
    // its target and one for its undeclared parameter.
    EXPECT_EQ(errors, expected);
}

}  // namespace
}  // namespace plat
