/*
 * Checks the effect that fades and blinks the colours of an object's materials by coroutines. A
 * test loads a world, builds an object with MakeEffect and starts a routine, directly or through
 * Play or PlayEffectRoom. It then steps frames, often with RunOut until no routine is left, and
 * compares the colours. The common rule is that a finished blink leaves an exact colour behind,
 * never one part way.
 */
#include <gtest/gtest.h>

#include "rooms/RoomFixture.h"

namespace mh {
namespace {

using test::RoomWorld;

const plat::Color kStart{0.2f, 0.4f, 0.6f, 1};
const plat::Color kBlinkA{1, 0, 0, 1};
const plat::Color kBlinkB{0, 1, 0, 1};
const plat::Color kTarget{1, 1, 0, 1};

class Effect : public RoomWorld {
  protected:
    /// An object with two renderers (one of them with a colourless material)
    /// and the effect.
    EffecUpgrade* MakeEffect(bool withColor = true) {
        plat::GameObject* part = plat::Engine::Get().CreateObject("Part");
        auto* a = part->AddComponent<MeshRenderer>();
        a->materials = {Material{withColor, kStart}, Material{false, kStart}};
        auto* child = plat::Engine::Get().CreateObject("Child", part->transform());
        child->AddComponent<MeshRenderer>()->materials = {Material{withColor, kStart}};
        // Added after both renderers, because the list of coloured materials is complete as soon
        // as this returns and no frame has run by then.
        auto* fx = part->AddComponent<EffecUpgrade>();
        fx->m_colorEffect_1 = kBlinkA;
        fx->m_colorEffect_2 = kBlinkB;
        return fx;
    }
    static plat::Color ColorOf(const EffecUpgrade* fx, int i) {
        return fx->m_listMat[i].get()->color;
    }
    /// Steps until the effect has no routine left (at most `frames`).
    int RunOut(EffecUpgrade* fx, int frames = 600) {
        // The cap of 600 frames, 10 s, keeps a routine that never ends from hanging the test; the
        // caller then sees 600 instead of a small count.
        int n = 0;
        while (fx->RunningCoroutines() > 0 && n < frames) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(Effect, FadesReachTheirTargetExactlyAndShortOnesSetItAtTheEndOfTheFrame) {
    Load(1);
    EffecUpgrade* fx = MakeEffect();
    ASSERT_EQ(fx->m_listMat.size(), 2u) << "the colourless material is left out";
    fx->StartCoroutine(fx->SmoothChangeColor(fx->m_listMat[0], 0.5f, kTarget));
    Step(15);  // a quarter of a second: part way
    plat::Color mid = ColorOf(fx, 0);
    EXPECT_GT(mid.r, kStart.r);
    EXPECT_LT(mid.r, kTarget.r);
    RunOut(fx);
    EXPECT_EQ(ColorOf(fx, 0), kTarget);

    // 0.1 s would be 6 frames of fading, but so short a fade skips the steps between: the colour
    // holds until the frame ends and then jumps to the target.
    fx->StartCoroutine(fx->SmoothChangeColor(fx->m_listMat[1], 0.1f, kTarget));
    EXPECT_EQ(ColorOf(fx, 1), kStart) << "not before the end of the frame";
    Step();
    EXPECT_EQ(ColorOf(fx, 1), kTarget);
}

TEST_F(Effect, ABlinkEndsOnTheStartColoursWhenThePopupLetsTheObjectGo) {
    Load(1, [](plat::Scene& s) {
        AddObject(s, BuiltRoom(s, ROOM_TYPE::Customers), UPGRADE_NAME::Customers_Sofa, 0);
        s.CreateObject("Popup")->AddComponent<PopupUpgradeRoom>();
    });
    Room* room = RoomOf(ROOM_TYPE::Customers);
    UpgradeObject* sofa = room->m_ArrObjUpgrade[0];
    auto* popup = PopupUpgradeRoom::Instance();
    room->OnSelected();
    // The popup shows the same sofa that Play is given, so hiding the popup is what ends the
    // blink.
    popup->m_infoShowUpgrade->m_objectUpgrade = sofa;
    EffecUpgrade* fx = MakeEffect();
    fx->Play(sofa);
    Step(40);
    EXPECT_NE(ColorOf(fx, 0), kStart) << "blinking";
    EXPECT_GT(fx->RunningCoroutines(), 0);
    // The popup closes mid-fade.
    UIManager::Instance()->HidePopup(PopupName::PopupUpgradeRoom, true);
    int frames = RunOut(fx);
    // A cycle is two fades of m_timeW seconds each, turned into frames at 60 a second, plus 3 to
    // spare. The running cycle may finish, but no new one may start.
    EXPECT_LE(frames, static_cast<int>(2 * fx->m_timeW * 60) + 3) << "within one blink cycle";
    EXPECT_EQ(ColorOf(fx, 0), kStart);
    EXPECT_EQ(ColorOf(fx, 1), kStart);
}

TEST_F(Effect, TheRoomHighlightEndsTintedAtNightWhenAskedAndOnItsColoursByDay) {
    Load(1);
    for (bool night : {false, true}) {
        EffecUpgrade* fx = MakeEffect();
        fx->m_canChangeColorNight = true;
        // Set before the effect starts, and with a new object each time round, so the night run
        // cannot inherit colours from the day run.
        gm->m_isDay = !night;
        fx->PlayEffectRoom();
        Step(30);
        EXPECT_NE(ColorOf(fx, 0), kStart);
        int frames = RunOut(fx);
        // RunOut does not count the 30 frames stepped before it, so they are added back: 75 in
        // all, give or take 4.
        EXPECT_NEAR(frames + 30, 1.25 * 60, 4) << "1.25 s in all";
        EXPECT_EQ(ColorOf(fx, 0), night ? fx->m_colorNight : kStart) << "night " << night;
        EXPECT_EQ(ColorOf(fx, 1), night ? fx->m_colorNight : kStart);
    }
}

TEST_F(Effect, NothingWithAColourMeansNothingBlinksAndTheRoutinesEnd) {
    Load(1);
    EffecUpgrade* fx = MakeEffect(false);
    EXPECT_TRUE(fx->m_listMat.empty());
    fx->PlayEffectRoom();
    EXPECT_LT(RunOut(fx), 100);
    fx->Play(nullptr);
    EXPECT_LT(RunOut(fx), 5);
    // The renderers are still listed although none of their materials has a colour to change, so
    // the stored colours can be checked as untouched.
    for (MeshRenderer* r : fx->m_arrMesh)
        for (const Material& m : r->materials) EXPECT_EQ(m.color, kStart);
}

}  // namespace
}  // namespace mh
