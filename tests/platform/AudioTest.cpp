/*
 * Checks two things: that WAVE bytes become the right samples or are refused with a reason, and
 * that an AudioSource starts and ends voices as it should. The decoding tests build their files in
 * memory, apart from the one that loads the game's own sounds. The source tests play silent clips
 * into a NullAudioDevice, which records what was started and what still plays, and let time pass
 * by running engine frames.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Application.h"
#include "platform/Engine.h"

namespace {

using plat::AudioClip;
using plat::Engine;
using plat::NullAudioDevice;

/// A WAVE file in memory: a format chunk and a data chunk, each replaceable.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    // The bytes are shifted out lowest first, as WAVE requires, whatever the byte order of the
    // machine.
    auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = char((v >> (8 * i)) & 0xFF);
        return s;
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // Byte rate and block size follow from the other fields: stereo at 8000 Hz and 16 bits gives
    // 32000 bytes a second and 4 bytes a frame.
    std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
                      u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    std::string body = "WAVE" + fmt + "data" + u32(data.size()) + data;
    // The pad byte counts in the RIFF size but not in the data chunk's own: three data bytes keep
    // the chunk size 3, while the body comes to 4 + 24 + 8 + 3 + 1 = 40.
    if (data.size() & 1) body += '\0';
    return "RIFF" + u32(body.size()) + body;
}

// A silent clip, since the source tests look only at names, lengths and volumes. At a rate of 1000
// each sample stands for a millisecond, so 0.5 s is 500 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return c;
}

TEST(AudioClip, DecodesSixteenAndEightBitPcmInMonoAndStereo) {
    // Low byte first, 00 80 is -32768 and FF 7F is 32767. The four samples are interleaved left
    // and right, so they make two frames, and the length counts frames.
    std::string s16 = {char(0x00), char(0x80), char(0xFF), char(0x7F),
                       char(0x01), char(0x00), char(0x02), char(0x00)};
    auto stereo = AudioClip::FromWav(Wav(1, 2, 8000, 16, s16), "s");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->frames(), 2);
    EXPECT_EQ(stereo->samples, (std::vector<std::int16_t>{-32768, 32767, 1, 2}));
    EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 8000);

    // 8-bit samples are unsigned around 128; an odd data size is padded.
    auto mono8 =
        AudioClip::FromWav(Wav(1, 1, 100, 8, std::string{char(0), char(128), char(255)}), "m");
    ASSERT_TRUE(mono8);
    // Each byte becomes (value - 128) x 256, so the loudest positive sample is 32512 and not
    // 32767.
    EXPECT_EQ(mono8->samples, (std::vector<std::int16_t>{-32768, 0, 127 * 256}));
}

TEST(AudioClip, RefusesWhatItCannotPlayWithAReason) {
    std::string ok = Wav(1, 1, 8000, 16, std::string(4, '\0'));
    // Two data bytes are cut off while the chunk's header still announces four.
    std::string truncated = ok.substr(0, ok.size() - 2);
    std::string noData = ok.substr(0, 12 + 24);  // RIFF header and format chunk only
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + ok.substr(4)},
        {"chunk past the end", truncated},
        {"compressed", Wav(3, 1, 8000, 16, std::string(4, '\0'))},
        {"three channels", Wav(1, 3, 8000, 16, std::string(6, '\0'))},
        {"24 bits", Wav(1, 1, 8000, 24, std::string(3, '\0'))},
        {"rate 0", Wav(1, 1, 0, 16, std::string(2, '\0'))},
        {"no data", noData},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "x", &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/sound.wav"));
}

TEST(AudioClip, TheGameSoundsLoadAndAreShort) {
    for (const char* name : {"ButtonClick", "UI_Close", "UI_Open", "Open_Ads", "Unlock", "OpenBox",
                             "Open_CV", "EarnApple"}) {
        auto c = AudioClip::LoadWav(plat::Application::dataRoot() + "/Sounds/" + name + ".wav");
        ASSERT_TRUE(c) << name;
        // The clip takes its name from the file, without folder or extension.
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->length(), 0.02f) << name;
        EXPECT_LT(c->length(), 1.0f) << name;
    }
    auto music = AudioClip::LoadWav(plat::Application::dataRoot() + "/Sounds/Music.wav");
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->length(), 8.0f, 0.01f);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        // The test keeps its own pointer to the device so that it can read the record of what the
        // source played.
        device = std::make_shared<NullAudioDevice>();
        plat::Audio::SetDevice(device);
        source = Engine::Get().CreateObject("Speaker")->AddComponent<plat::AudioSource>();
    }
    void TearDown() override {
        plat::Audio::SetDevice(nullptr);
        Engine::Reset();
    }
    std::shared_ptr<NullAudioDevice> device;
    plat::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsTheClipAndStopLeavesOneShotsPlaying) {
    source->SetClip(Clip("Music", 2));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    source->Play();
    EXPECT_EQ(device->CountOf("Music"), 2);
    // Both calls count as plays, but a source has only one voice for its main clip.
    EXPECT_EQ(device->PlayingCount(), 1);  // the first voice was stopped

    source->PlayOneShot(Clip("Click", 0.1f), 0.8f);
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.8f);  // not scaled by the source's 0.5
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->PlayingCount(), 1);
    // A frame is 1/60 s, so the 0.1 s click needs six frames and the seventh leaves a margin.
    Engine::Get().Run(7);  // the one-shot ends after its length in real time
    EXPECT_EQ(device->PlayingCount(), 0);

    source->Play();
    source->PlayOneShot(Clip("Click", 1), 1);
    source->gameObject()->SetActive(false);
    // Unlike Stop, deactivating the object ends its one-shots as well.
    EXPECT_EQ(device->PlayingCount(), 0);
    source->Play();  // inactive: nothing
    // Two plays at the start and one before the deactivation; the refused one is not recorded.
    EXPECT_EQ(device->CountOf("Music"), 3);
}

TEST_F(AudioSourceTest, AOneShotLastsItsLengthInRealTimeWhateverTheTimeScale) {
    Engine::Get().SetTimeScale(3);
    auto clip = Clip("Unlock", 0.5f);
    source->PlayOneShot(clip);
    // Half a second is 30 frames of real time. Were the clip to follow the time scale of 3, it
    // would be over after 10.
    Engine::Get().Run(29);
    EXPECT_EQ(device->PlayingCount(), 1);
    Engine::Get().Run(1);
    EXPECT_EQ(device->PlayingCount(), 0);
    EXPECT_EQ(device->playCount(), 1u);
}

}  // namespace
