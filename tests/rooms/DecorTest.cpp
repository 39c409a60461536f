// The day and night decor (tinted materials, water, effects and street
// lights) and the scene props (doors, skins, self-disabling and spinning
// objects, pool preloads, fixed clips).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/IngameEventManager.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "rooms/DayNightDecor.h"
#include "rooms/SceneProps.h"
#include "support/WorldFixture.h"

namespace mh {
namespace {

const plat::Color kDay{0.8f, 0.7f, 0.6f, 1};
// MakeDecor sets no night colour, so this must equal the component's own default, and the tests
// compare with it exactly. The day colour above is deliberately not white: an effect goes back to
// white by day, so the two results can be told apart.
const plat::Color kNight{41 / 255.0f, 118 / 255.0f, 154 / 255.0f, 1};

class Decor : public test::WorldFixture {
  protected:
    void SetUp() override { LoadWorld(1); }

    plat::GameObject* Make(const char* name, plat::Transform* parent = nullptr) {
        return plat::Engine::Get().CreateObject(name, parent);
    }

    /// A decorated object: a child renderer with a coloured and a colourless
    /// material, and an effect.
    ChangeMatDayNight* MakeDecor() {
        plat::GameObject* o = Make("Decor");
        plat::CreationBatch batch;
        auto* child = Make("House", o->transform());
        child->AddComponent<MeshRenderer>()->materials = {Material{true, kDay},
                                                          Material{false, kDay}};
        Make("Smoke", o->transform())->AddComponent<plat::ParticleSystem>();
        // The material list is already gathered when this returns, since a test reads its size
        // before any frame runs. The renderer and the effect therefore have to be in place before
        // the component is added.
        return o->AddComponent<ChangeMatDayNight>();
    }

    static plat::Color ColorOf(const ChangeMatDayNight* d) { return d->m_listMat[0].get()->color; }

    /// Frames until the first tinted colour reaches `target` (at most 20 s).
    int FramesUntil(const ChangeMatDayNight* d, plat::Color target) {
        // At 60 frames a second, 1200 frames are 20 s. A colour already at its target gives 0. One
        // that never arrives gives -1, which is outside the range of the callers' checks, so a
        // stuck fade fails instead of hanging.
        for (int n = 0; n < 1200; ++n) {
            if (ColorOf(d) == target) return n;
            Step();
        }
        return -1;
    }
};

TEST_F(Decor, TheClockMinuteWhenEnabledPicksTheLookWithBothBoundsNight) {
    // The day runs from minute 331 to 1079. Minutes 330 (5:30) and 1080 (18:00) are the bounds and
    // both count as night, so each is paired with its neighbour on the day side.
    const std::pair<int, bool> cases[] = {{330, false}, {331, true},   {410, true},
                                          {1079, true}, {1080, false}, {1380, false}};
    gm->m_deltatime = 0;  // the clock stands at each minute
    for (auto [minute, day] : cases) {
        gm->m_TimeCount = minute;
        // A new object for each minute, because the look is picked when the component is enabled.
        // Changing the clock under an old one would test something else.
        ChangeMatDayNight* d = MakeDecor();
        ASSERT_EQ(d->m_listMat.size(), 1u) << "only the material with _Color";
        Step(3);
        EXPECT_EQ(ColorOf(d), day ? kDay : kNight) << "minute " << minute;
        EXPECT_EQ(d->m_arrFx[0]->startColor, day ? plat::Color::white() : kNight);
        // The free function has to agree with the component on the same bounds, or other users of
        // the clock would switch at a different minute.
        EXPECT_EQ(IsDecorDayMinute(minute), day);
    }
}

TEST_F(Decor, TheNightTintTakesTenSecondsAndTheDayTintTooAfterAFiveFoldNight) {
    ChangeMatDayNight* d = MakeDecor();
    Step(3);
    gm->m_deltatime = 5;
    d->OnNight();
    // 300 frames are 5 s, half of the 10 s fade, so red must lie strictly between its two ends.
    // The remaining half then takes another 300 frames, with 3 to spare either way.
    Step(300);
    const plat::Color mid = ColorOf(d);
    EXPECT_LT(mid.r, kDay.r);
    EXPECT_GT(mid.r, kNight.r) << "half way after 5 s";
    EXPECT_NEAR(FramesUntil(d, kNight), 300, 3);

    gm->m_deltatime = 25;  // the five-fold night clock
    d->OnDay();
    // The day fade starts from the full night colour and lasts 600 frames, or 10 s, although the
    // clock runs five times as fast. Only the night fade gets shorter with the clock rate.
    EXPECT_NEAR(FramesUntil(d, kDay), 600, 3);
    EXPECT_EQ(d->m_arrFx[0]->startColor, plat::Color::white());
}

TEST_F(Decor, ATintStartedWhileTheClockStandsStillStillEnds) {
    // The night fade lasts 10 s at rate 5 and 2 s at rate 25, which both fit 50 / rate. That has
    // no value at rate 0, so a standing clock needs an answer of its own, 10 s.
    EXPECT_FLOAT_EQ(ChangeMatDayNight::NightSeconds(0), 10);
    EXPECT_FLOAT_EQ(ChangeMatDayNight::NightSeconds(5), 10);
    EXPECT_FLOAT_EQ(ChangeMatDayNight::NightSeconds(25), 2);
    EXPECT_FLOAT_EQ(ChangeMatDayNight::DaySeconds(25), 10);
    ChangeMatDayNight* d = MakeDecor();
    Step(3);
    gm->m_deltatime = 0;
    d->OnNight();
    // With the clock at rate 0 the fade still takes 600 frames, so its progress must come from
    // frame time and not from game minutes.
    EXPECT_NEAR(FramesUntil(d, kNight), 600, 3);
}

TEST_F(Decor, WaterTurnsItsShallowColourAndShowsFoamAndEdgesAtNightOnly) {
    plat::GameObject* o = Make("Water");
    ChangeMatDayNight* water = nullptr;
    const plat::Color dayWater{0.3f, 0.7f, 0.9f, 1};
    {
        // The inner scope ends the batch before the first Step. By then the water flag and the day
        // colour must be set, as the look checked after three frames depends on both.
        plat::CreationBatch batch;
        Material m;
        m.colors["_DepthGradientShallow"] = dayWater;
        m.floats = {{"_EdgeBlend", 0}, {"_HQFoam", 0}};
        o->AddComponent<MeshRenderer>()->materials = {m};
        water = o->AddComponent<ChangeMatDayNight>();
        water->m_isWater = true;
        water->m_colorDayWater = dayWater;
    }
    Step(3);
    // A reference into the renderer's list, so every later check reads the live values. It stays
    // valid only while no material is added to or removed from that list.
    const Material& mat = o->GetComponent<MeshRenderer>()->materials[0];
    EXPECT_EQ(mat.GetColor("_DepthGradientShallow"), dayWater);
    EXPECT_EQ(mat.color, dayWater) << "the water's day colour is its _Color by day";
    water->OnNight();
    // The fade takes 600 frames; the 5 extra make sure its last step has run before the exact
    // comparisons.
    Step(605);
    // At night the shallow colour and _Color part ways: the first goes to the water's own night
    // colour, the second to the common night tint. By day both hold the same water colour.
    EXPECT_EQ(mat.GetColor("_DepthGradientShallow"), water->m_colorNightWater);
    EXPECT_EQ(mat.color, water->m_colorNight);
    EXPECT_EQ(mat.GetFloat("_EdgeBlend"), 1);
    EXPECT_EQ(mat.GetFloat("_HQFoam"), 1);
    water->OnDay();
    Step(605);
    EXPECT_EQ(mat.GetColor("_DepthGradientShallow"), dayWater);
    EXPECT_EQ(mat.GetFloat("_EdgeBlend"), 0);
    EXPECT_EQ(mat.GetFloat("_HQFoam"), 0);
}

TEST_F(Decor, StreetLightsComeOnFiveSecondsAfterNightAndGoOffThreeAfterDay) {
    plat::GameObject* o = Make("Lamps");
    auto* lamps = o->AddComponent<StreetLight>();
    plat::GameObject* bulb = Make("Bulb", o->transform());
    lamps->m_light = {bulb};
    Step(2);
    EXPECT_FALSE(bulb->activeSelf()) << "off by day at start";
    EventManager::TriggerEvent(GameEvents::NightTime);
    // 5 s are 300 frames, so the checks at 299 and 301 pin the delay to within a frame. The 3 s
    // after the day event are bracketed the same way, at 179 and 181.
    Step(299);
    EXPECT_FALSE(bulb->activeSelf());
    Step(2);
    EXPECT_TRUE(bulb->activeSelf());
    EventManager::TriggerEvent(GameEvents::DayTime);
    Step(179);
    EXPECT_TRUE(bulb->activeSelf());
    Step(2);
    EXPECT_FALSE(bulb->activeSelf());
    // Enabled in the night, the lights are on at once.
    o->SetActive(false);
    // Minute 1300 is past 1080 and so night. No event is sent and no frame runs before the check,
    // so the lights must read the clock as they are enabled instead of waiting for NightTime and
    // its 5 s.
    gm->m_TimeCount = 1300;
    o->SetActive(true);
    EXPECT_TRUE(bulb->activeSelf());
}

TEST_F(Decor, SceneChecksNameWhatIsMissing) {
    // Defines one of the two layers the door will name, so that the check complains about 'Ghost'
    // alone.
    plat::LayerMask::Define("Customer");
    auto* lamps = Make("Lamps")->AddComponent<StreetLight>();
    lamps->m_light = {nullptr};
    EXPECT_EQ(lamps->CheckScene(), std::vector<std::string>{"street light: light 0 is missing"});
    auto* bare = Make("Bare")->AddComponent<ChangeMatDayNight>();
    EXPECT_EQ(bare->CheckScene().size(), 1u);
    auto* door = Make("Door")->AddComponent<DoorControl>();
    door->m_layerNames = {"Customer", "Ghost"};
    EXPECT_EQ(door->CheckScene(), std::vector<std::string>{"door: no physics layer named 'Ghost'"});
    door->m_isAutoOpen = false;
    EXPECT_TRUE(door->CheckScene().empty()) << "a gate its owner drives needs no layers";
    auto* skins = Make("Skins")->AddComponent<RandomSkin>();
    EXPECT_EQ(skins->CheckScene(), std::vector<std::string>{"skins: no skin objects"});

    std::vector<std::string> logged;
    // The sink writes to a local list by reference, so the old one must be put back before the
    // test ends; otherwise later log lines would write to a list that no longer exists.
    auto old =
        plat::Log::SetSink([&](plat::LogLevel, std::string_view m) { logged.emplace_back(m); });
    auto* preload = Make("Preload")->AddComponent<PreLoadObjectSpawn>();
    preload->m_listObjectSpawn = {{"NoSuchTemplate", 2}};
    Step();
    plat::Log::SetSink(old);
    bool named = false;
    // Matches the start of a line and accepts it anywhere in the log, so other messages from the
    // same frame do not matter.
    for (const std::string& m : logged)
        named |= m.find("pool preload: no template 'NoSuchTemplate' (Preload)") == 0;
    EXPECT_TRUE(named);
}

// ---- doors -------------------------------------------------------------------------------------

class Door : public Decor {
  protected:
    // The world must be loaded before objects are made, and the layer defined before the door is
    // given its name. The batch lasts to the end of the function, so the door's fields are set
    // inside it.
    void SetUp() override {
        Decor::SetUp();
        plat::LayerMask::Define("Customer");
        plat::GameObject* o = Make("Door");
        plat::CreationBatch batch;
        door = o->AddComponent<DoorControl>();
        door->m_layerNames = {"Customer"};
        door->m_radiusCast = 2;
    }
    // The layer is what makes the door count an object as a character. The walker is created first
    // and moved last, but no frame runs in between, so the door never sees it at its starting
    // place.
    plat::GameObject* Walker(plat::Vec3 at) {
        plat::GameObject* w = Make("Walker");
        w->SetLayer(plat::LayerMask::NameToLayer("Customer"));
        w->AddComponent<plat::BoxCollider>()->size = {0.6f, 2, 0.6f};
        w->transform()->SetPosition(at);
        return w;
    }
    float Yaw() const { return door->transform()->localEulerAngles().y; }
    DoorControl* door = nullptr;
};

TEST_F(Door, OpensOnceForTwoCharactersAndClosesOnlyWhenBothHaveLeft) {
    int opens = 0;
    plat::GameObject* a = Walker({1, 0, 0});
    plat::GameObject* b = Walker({-1, 0, 0.5f});
    for (int i = 0; i < 60; ++i) {
        // m_checkOpen is true while the door is armed and drops when it starts to open. Comparing
        // it before and after each frame counts those drops: a second character setting the door
        // off again would make the total 2.
        const bool wasArmed = door->m_checkOpen;
        Step();
        opens += wasArmed && !door->m_checkOpen;
    }
    EXPECT_EQ(opens, 1);
    EXPECT_NEAR(Yaw(), 90, 0.1f);
    // Ten units away is well outside the cast radius of 2, while the other walker, about 1.12 from
    // the origin, still holds the door open.
    a->transform()->SetPosition({10, 0, 0});
    Step(60);
    EXPECT_NEAR(Yaw(), 90, 0.1f) << "one is still in the doorway";
    b->transform()->SetPosition({-10, 0, 0});
    Step(60);
    EXPECT_NEAR(Yaw(), 0, 0.1f);
    EXPECT_TRUE(door->m_checkOpen) << "armed again once shut";
}

TEST_F(Door, ACharacterArrivingWhileItShutsSeesItShutFirstThenReopen) {
    plat::GameObject* a = Walker({1, 0, 0});
    Step(60);
    a->transform()->SetPosition({10, 0, 0});
    Step(10);  // shutting
    EXPECT_FALSE(door->m_checkOpen);
    a->transform()->SetPosition({1, 0, 0});
    bool shut = false;
    // The door may be shut for a very short time before it opens again, so the angle is read after
    // each single frame. Stepping all 40 at once could miss it.
    for (int i = 0; i < 40 && !shut; ++i) {
        Step();
        shut = std::fabs(Yaw()) < 0.1f;
    }
    EXPECT_TRUE(shut);
    Step(60);
    EXPECT_NEAR(Yaw(), 90, 0.1f);
}

TEST_F(Door, AnOwnerOpensAndShutsAGateThatDoesNotOpenByItself) {
    door->m_isAutoOpen = false;
    Walker({1, 0, 0});
    Step(30);
    // A character stands within the radius, yet after 30 frames the gate has not moved: without
    // auto-open only its owner's calls turn it.
    EXPECT_NEAR(Yaw(), 0, 0.1f);
    door->Open(0);
    EXPECT_NEAR(Yaw(), 90, 0.1f) << "at once";
    door->Close(0.5f);
    // Both calls come in the same frame, with no Step between them. If the closing swing were left
    // running, the two would fight over the angle. After 40 frames, more than the 30 a half second
    // needs, only the opening may show.
    door->Open(0.5f);  // a new swing replaces the running one
    Step(40);
    EXPECT_NEAR(Yaw(), 90, 0.1f);
}

// ---- the other props ---------------------------------------------------------------------------

TEST_F(Decor, SkinsFollowTheBankTheEventOrChance) {
    auto make = [&](bool byScene) {
        plat::GameObject* o = Make("Skinned");
        auto* s = o->AddComponent<RandomSkin>();
        s->m_usingScene = byScene;
        // The skins are added after the component, so the choice cannot be made on adding it; it
        // is made in the Step that follows.
        for (int i = 0; i < 4; ++i) s->m_listSkin.push_back(Make("Skin", o->transform()));
        return s;
    };
    auto shown = [](const RandomSkin* s) {
        std::vector<int> on;
        for (int i = 0; i < 4; ++i)
            if (s->m_listSkin[i]->activeSelf()) on.push_back(i);
        return on;
    };
    struct Case {
        int world;
        bool event;
        std::vector<int> on;
    } cases[] = {{3, false, {2}}, {1, false, {0}}, {3, true, {3}}, {101, false, {}}};
    // World 3 shows index 2 and world 1 index 0, that is world - 1. An event overrides the world
    // and shows the last skin, index 3, and world 101 shows none.
    for (const Case& c : cases) {
        gm->m_idScene = c.world;
        IngameEventManager::m_Playing = c.event;
        RandomSkin* s = make(true);
        Step();
        EXPECT_EQ(shown(s), c.on) << "world " << c.world << (c.event ? " in an event" : "");
    }
    // The flag is static and outlives this test, so it is cleared here for the random case and for
    // the tests after it.
    IngameEventManager::m_Playing = false;
    RandomSkin* random = make(false);
    Step();
    EXPECT_EQ(shown(random).size(), 1u);
}

TEST_F(Decor, AutoDisableSwitchesOffOrReturnsToThePoolAfterItsTimeAndNeverAtZero) {
    plat::GameObject* never = Make("Never");
    plat::GameObject* off = Make("Off");
    {
        plat::CreationBatch batch;
        never->AddComponent<AutoDisable>()->_time = 0;
        auto* a = off->AddComponent<AutoDisable>();
        a->_time = 1;
        // Without despawning, the object is only switched off. The pooled spark below keeps the
        // default and goes back to its pool instead.
        a->m_isDespawn = false;
    }
    plat::ObjectPool::RegisterTemplate("Spark", [](plat::Transform* parent) {
        plat::GameObject* o = plat::Engine::Get().CreateObject("Spark", parent);
        plat::CreationBatch batch;
        o->AddComponent<AutoDisable>()->_time = 0.5f;
        return o;
    });
    plat::GameObject* holder = Make("Holder");
    plat::GameObject* spark = plat::ObjectPool::Spawn("Spark", {}, {}, holder->transform());
    // The spark's 0.5 s are 30 frames: still out after 25, back after 35. The other object's 1 s
    // are 60 frames and the checks reach 65. A time of 0 means no limit, still true after 665.
    Step(25);
    EXPECT_TRUE(plat::ObjectPool::IsSpawned(spark));
    Step(10);
    EXPECT_FALSE(plat::ObjectPool::IsSpawned(spark));
    Step(30);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(spark->transform()->parent() == holder->transform(), false) << "detached";
    Step(600);
    EXPECT_TRUE(never->activeSelf());
}

TEST_F(Decor, ASpinningPropTurnsAboutItsBackwardAxisAtItsSpeed) {
    plat::GameObject* o = Make("Fan");
    o->AddComponent<SelfRotate>()->speed = 180;
    Step(31);  // 30 updates after the first frame's start
    const plat::Quat q = o->transform()->localRotation();
    const plat::Vec3 up = q * plat::Vec3{0, 1, 0};
    // 180 degrees a second for 30 frames of 1/60 s make 90 degrees. One frame more or less is 3
    // degrees and moves up.y by about 0.05, which the tolerance of 0.1 allows for.
    EXPECT_NEAR(up.x, 1, 0.05f) << "a quarter turn about -z brings up to +x";
    EXPECT_NEAR(up.y, 0, 0.1f);
}

TEST_F(Decor, PreloadFillsThePoolAndAFixedClipPlaysWhenEnabled) {
    plat::ObjectPool::RegisterTemplate("Coin", [](plat::Transform* parent) {
        return plat::Engine::Get().CreateObject("Coin", parent);
    });
    auto* preload = Make("Preload")->AddComponent<PreLoadObjectSpawn>();
    preload->m_listObjectSpawn = {{"Coin", 3}};
    Step();
    EXPECT_EQ(plat::ObjectPool::FreeCount("Coin"), 3);

    auto ctrl = std::make_shared<plat::AnimatorController>();
    // The default state differs from the clip asked for, so finding sit_down proves that the
    // component played it.
    ctrl->defaultState = "idle_stand";
    ctrl->states = {{"idle_stand"}, {"sit_down"}};
    plat::AnimatorLibrary::Add("TestHuman", ctrl);
    plat::GameObject* o = Make("Sitter");
    // Kept inactive while the clip, the child's animator and its controller are put together. The
    // clip plays on enabling, so all three must be ready before SetActive(true).
    o->SetActive(false);
    auto* clip = o->AddComponent<AnimationClipName>();
    clip->m_humanClip = HUMAN_CLIP::sit_down;
    auto* anim = Make("Model", o->transform())->AddComponent<plat::Animator>();
    anim->m_Controller = "TestHuman";
    o->SetActive(true);
    Step(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "sit_down");
    EXPECT_TRUE(clip->CheckScene().empty());
    o->SetActive(false);
    o->SetActive(true);
    Step(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "sit_down") << "again when re-enabled";
}

}  // namespace
}  // namespace mh
