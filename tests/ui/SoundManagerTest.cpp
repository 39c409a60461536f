/*
 * Checks when SoundManager starts, blocks or stops sounds, by counting what reaches a
 * NullAudioDevice instead of listening to anything. The fixture resets the engine, the saved
 * settings and the static event state, then builds a manager with short silent clips. Tests set
 * switches or event flags first and then call Started(), because the choice of music is made on
 * that first frame. Later steps advance the engine by exact frame counts, 60 to a second, and read
 * the device's play log.
 */
#include <gtest/gtest.h>

#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "ui/SoundManager.h"

namespace {

using mh::SoundManager;
using mh::SoundName;
using plat::Engine;

// Builds a silent clip whose length is set by its sample count: 0.5 s at 1000 samples a second
// gives 500 zeros.
std::shared_ptr<plat::AudioClip> Clip(const std::string& name, float seconds) {
    auto c = std::make_shared<plat::AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return c;
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        plat::PlayerPrefs::DeleteAll();
        device = std::make_shared<plat::NullAudioDevice>();
        plat::Audio::SetDevice(device);
        // These are statics and outlive the engine reset, so they are cleared here and again in
        // TearDown to keep one test's event out of the next.
        mh::IngameEventManager::m_Playing = false;
        SoundManager::s_EventMusic = nullptr;
        auto* obj = Engine::Get().CreateObject("SoundManager");
        plat::CreationBatch batch;  // fields are set before Awake, as a scene file would
        sm = obj->AddComponent<SoundManager>();
        sm->m_BGMusic = Clip("Music", 8);
        // UI_Open has a model without a clip on purpose, and EarnApple has no model at all; the
        // overlap test plays both to cover the silent cases.
        sm->m_ListSound = {{"click", SoundName::ButtonClick, Clip("Click", 0.1f), 0.9f},
                           {"unlock", SoundName::Unlock, Clip("Unlock", 0.5f), 1},
                           {"open", SoundName::UI_Open, nullptr, 1}};
    }
    // Runs one frame, which starts the music. Anything that should affect that choice has to be
    // set before this call.
    void Started() { Engine::Get().Step(); }
    void TearDown() override {
        mh::IngameEventManager::m_Playing = false;
        SoundManager::s_EventMusic = nullptr;
        plat::Audio::SetDevice(nullptr);
        Engine::Reset();
        plat::PlayerPrefs::DeleteAll();
    }
    std::shared_ptr<plat::NullAudioDevice> device;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, MusicStartsByTheSwitchAndIsKeptAcrossSceneLoads) {
    Started();
    EXPECT_EQ(SoundManager::Instance(), sm);
    ASSERT_EQ(device->CountOf("Music"), 1);
    EXPECT_TRUE(device->played().back().loop);
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.5f);

    // The new scene is empty, so a manager found after the load can only be the one that was kept.
    Engine::Get().RegisterScene(2, "World_2", [](plat::Scene&) {});
    Engine::Get().LoadScene(2);
    Engine::Get().Run(3);
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_TRUE(sm->source->isPlaying());
}

TEST_F(SoundManagerTest, WithTheMusicSwitchOffNoMusicStarts) {
    plat::PlayerPrefs::SetInt(mh::KeyString::KEY_SETTING_MUSIC, 0);
    Started();
    EXPECT_EQ(device->CountOf("Music"), 0);
}

TEST_F(SoundManagerTest, WithTheSoundSwitchOffNoEffectPlaysAndTheMusicIsUntouched) {
    Started();
    EXPECT_EQ(sm->SoundClick(), SoundManager::kSoundOff);
    // The default passed is 1, so reading 0 proves the click stored the setting; a missing key
    // would read as 1.
    EXPECT_EQ(plat::PlayerPrefs::GetInt(mh::KeyString::KEY_SETTING_SOUND, 1), 0);
    sm->PlaySoundFx(SoundName::ButtonClick);
    EXPECT_EQ(device->CountOf("Click"), 0);
    EXPECT_TRUE(sm->source->isPlaying());
    // Still one start: switching effects off did not stop and restart the music.
    EXPECT_EQ(device->CountOf("Music"), 1);

    EXPECT_EQ(sm->SoundClick(), SoundManager::kSoundOn);
    sm->PlaySoundFx(SoundName::ButtonClick);
    EXPECT_EQ(device->CountOf("Click"), 1);
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.9f);  // the model's volume
}

TEST_F(SoundManagerTest, AnEffectDoesNotOverlapItselfForItsLengthInScaledTime) {
    Started();
    // The counter is static, so only the difference from this value belongs to this test.
    const auto before = SoundManager::SoundsPlayed();
    sm->PlaySoundFx(SoundName::ButtonClick);
    // Three frames are 0.05 s, half the click's length, so the next click is still blocked.
    Engine::Get().Run(3);
    sm->PlaySoundFx(SoundName::ButtonClick);  // within 0.1 s: dropped
    sm->PlaySoundFx(SoundName::Unlock);       // another clip plays over it
    EXPECT_EQ(device->CountOf("Click"), 1);
    EXPECT_EQ(device->CountOf("Unlock"), 1);
    Engine::Get().Run(3);  // 0.1 s since the first click
    sm->PlaySoundFx(SoundName::ButtonClick);
    EXPECT_EQ(device->CountOf("Click"), 2);

    // The block counts scaled time: at double speed the 0.5 s clip frees after 15 frames.
    Engine::Get().Run(30);
    Engine::Get().SetTimeScale(2);
    sm->PlaySoundFx(SoundName::Unlock);
    // At double speed a frame counts 1/30 s: 14 frames make about 0.47 s, still blocked, and the
    // fifteenth reaches 0.5 s.
    Engine::Get().Run(14);
    sm->PlaySoundFx(SoundName::Unlock);
    EXPECT_EQ(device->CountOf("Unlock"), 2);
    Engine::Get().Run(1);
    sm->PlaySoundFx(SoundName::Unlock);
    EXPECT_EQ(device->CountOf("Unlock"), 3);
    // Two clicks and three unlocks; the dropped calls are not counted.
    EXPECT_EQ(SoundManager::SoundsPlayed() - before, 5u);

    // Ids without a model or without a clip play nothing.
    sm->PlaySoundFx(SoundName::UI_Open);
    sm->PlaySoundFx(SoundName::EarnApple);
    EXPECT_EQ(device->playCount(), 6u);  // music + five effects
}

TEST_F(SoundManagerTest, InsideAnEventTheEventMusicPlays) {
    SoundManager::s_EventMusic = [] { return plat::ClipPtr(Clip("EventMusic", 4)); };
    mh::IngameEventManager::m_Playing = true;
    Started();
    EXPECT_EQ(device->CountOf("EventMusic"), 1);
    EXPECT_EQ(device->CountOf("Music"), 0);

    // Leaving the event: StartSetup switches back to the world's music.
    mh::IngameEventManager::m_Playing = false;
    sm->StartSetup();
    EXPECT_EQ(device->CountOf("Music"), 1);
    // One sound playing means the event music was stopped, not left running under the world's
    // music.
    EXPECT_EQ(device->PlayingCount(), 1);
}

TEST_F(SoundManagerTest, MusicSwitchedOffAndOnRestartsFromTheBeginning) {
    Started();
    // One second into an eight-second clip, so a resume and a restart would differ.
    Engine::Get().Run(60);
    EXPECT_EQ(sm->MusicClick(), SoundManager::kMusicOff);
    EXPECT_FALSE(sm->source->isPlaying());
    EXPECT_EQ(plat::PlayerPrefs::GetInt(mh::KeyString::KEY_SETTING_MUSIC, 1), 0);
    EXPECT_EQ(sm->MusicClick(), SoundManager::kMusicOn);
    EXPECT_TRUE(sm->source->isPlaying());
    ASSERT_EQ(device->CountOf("Music"), 2);  // a new start, not a resume
    // No frame runs between the click and this check, so the latest start must carry the current
    // time.
    EXPECT_DOUBLE_EQ(device->played().back().time, Engine::Get().unscaledTime());
}

TEST_F(SoundManagerTest, TheDefaultClipsCoverEveryEffect) {
    // Empties what SetUp put in, so everything checked below comes from LoadDefaultClips.
    sm->m_ListSound.clear();
    sm->m_BGMusic = nullptr;
    sm->LoadDefaultClips();
    EXPECT_EQ(sm->m_ListSound.size(), 8u);
    ASSERT_TRUE(sm->m_BGMusic);
    for (auto& m : sm->m_ListSound) {
        // Ends the test on a missing clip, since its name is read next.
        ASSERT_TRUE(m.clip) << m.strName;
        EXPECT_EQ(m.clip->name, m.strName);
    }
}

}  // namespace
