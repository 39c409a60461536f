/*
 * Plays the game's sounds through SDL. SoundCard starts SDL's audio, opens a device and installs
 * it with plat::Audio; from then on SDL calls back for one block of output after another. Calls
 * such as Play and Stop edit a list of voices, while SDL's audio thread mixes that list and moves
 * each voice forward, so both sides take the same mutex. Teardown order matters: the platform gets
 * a null device first, then the device is released, and SDL's audio subsystem is shut down last.
 */
#include "app/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/Log.h"

namespace app {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

/// Mixes every playing voice into SDL's stereo 16-bit stream. Clips keep
/// their own rate and channel count: each voice steps through its clip at
/// clip rate / device rate frames per output frame (nearest frame), a mono
/// clip going to both sides.
class SdlAudioDevice final : public plat::AudioDevice {
  public:
    // Closing waits for a running callback to end, so it must happen here, before the mutex and
    // vectors that Mix uses are destroyed.
    ~SdlAudioDevice() override {
        if (m_dev) SDL_CloseAudioDevice(m_dev);
    }

    /// Opens the default output; false (with SDL's reason in `error`) when there is none.
    bool Open(std::string& error) {
        SDL_AudioSpec want{}, have{};
        // Fill relies on this exact format: signed 16-bit samples, left and right interleaved. A
        // change here must be matched in Mix.
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Fill;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the card wants.
        m_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_dev) {
            error = SDL_GetError();
            return false;
        }
        // SDL opens a device paused; without this call Fill would never run.
        SDL_PauseAudioDevice(m_dev, 0);
        return true;
    }

    Voice Play(const plat::ClipPtr& clip, float volume, bool loop) override {
        // 0 means no voice was started; ids count from 1. The rate check also keeps the step above
        // zero, so a voice does move through its clip.
        if (!clip || clip->frames() <= 0 || clip->sampleRate <= 0) return 0;
        std::lock_guard lock(m_mutex);
        const Voice id = m_next++;
        // A 22050 Hz clip gets a step of 0.5, so each of its frames is heard twice at 44100 Hz.
        m_voices.push_back({id, clip, 0.0, static_cast<double>(clip->sampleRate) / kRate,
                            std::clamp(volume, 0.0f, 1.0f), loop});
        return id;
    }
    void Stop(Voice voice) override {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_voices, [voice](const Active& a) { return a.id == voice; });
    }
    void SetVolume(Voice voice, float volume) override {
        std::lock_guard lock(m_mutex);
        for (Active& a : m_voices)
            if (a.id == voice) a.volume = std::clamp(volume, 0.0f, 1.0f);
    }
    bool IsPlaying(Voice voice) const override {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_voices.begin(), m_voices.end(),
                           [voice](const Active& a) { return a.id == voice; });
    }

  private:
    struct Active {
        Voice id;
        plat::ClipPtr clip;
        double pos;   ///< frame of the clip
        double step;  ///< clip frames per output frame
        float volume;
        bool loop;
    };

    // SDL's audio thread.
    static void Fill(void* self, Uint8* stream, int len) {
        // SDL gives the length in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        static_cast<SdlAudioDevice*>(self)->Mix(reinterpret_cast<Sint16*>(stream),
                                                len / static_cast<int>(sizeof(Sint16)) / kChannels);
    }
    void Mix(Sint16* out, int frames) {
        // Only the audio thread touches m_mix, so it is filled and read without the lock. Its ints
        // leave headroom for adding voices together.
        m_mix.assign(static_cast<size_t>(frames) * kChannels, 0);
        {
            std::lock_guard lock(m_mutex);
            for (Active& v : m_voices) {
                const plat::AudioClip& c = *v.clip;
                const int n = c.frames();
                for (int f = 0; f < frames; ++f) {
                    int i = static_cast<int>(v.pos);
                    if (i >= n) {
                        if (!v.loop) break;
                        // Keeping the fraction avoids a jump in timing at the seam: position
                        // 1000.5 in a clip of 1000 frames becomes 0.5.
                        v.pos = std::fmod(v.pos, n);
                        i = static_cast<int>(v.pos);
                    }
                    const Sint16 l = c.samples[static_cast<size_t>(i) * c.channels];
                    const Sint16 r =
                        c.channels > 1 ? c.samples[static_cast<size_t>(i) * c.channels + 1] : l;
                    m_mix[static_cast<size_t>(f) * 2] += static_cast<int>(l * v.volume);
                    m_mix[static_cast<size_t>(f) * 2 + 1] += static_cast<int>(r * v.volume);
                    v.pos += v.step;
                }
            }
            // One-shot voices leave the list once their clip has run out, which is when IsPlaying
            // turns false. Looping voices stay until Stop.
            std::erase_if(m_voices, [](const Active& a) {
                return !a.loop && static_cast<int>(a.pos) >= a.clip->frames();
            });
        }
        // Clamped only after all voices are added: two samples of 30000 sum to 60000 and come out
        // as 32767 instead of wrapping round to a negative value.
        for (size_t s = 0; s < m_mix.size(); ++s)
            out[s] = static_cast<Sint16>(std::clamp(m_mix[s], -32768, 32767));
    }

    SDL_AudioDeviceID m_dev = 0;
    mutable std::mutex m_mutex;
    std::vector<Active> m_voices;
    std::vector<int> m_mix;
    Voice m_next = 1;
};

}  // namespace

SoundCard::SoundCard() {
    // Shared by all SoundCard objects, so opening several windows in one process does not repeat
    // the warning.
    static bool s_toldSilent = false;
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else {
        // Remembered apart from m_device: the subsystem may start and the device still fail to
        // open, and the destructor must then quit the subsystem all the same.
        m_subsystem = true;
        auto device = std::make_shared<SdlAudioDevice>();
        if (device->Open(error)) m_device = std::move(device);
    }
    if (m_device) {
        plat::Audio::SetDevice(m_device);
        plat::Log::Info(std::string("sound: playing through SDL's \"") +
                        (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                        "\" audio driver");
    } else if (!s_toldSilent) {
        s_toldSilent = true;
        plat::Log::Warning("sound: no audio device (" + error + "); the game runs silent");
    }
}

SoundCard::~SoundCard() {
    // The game's sources may outlive the window: they talk to a null device then.
    if (m_device) plat::Audio::SetDevice(nullptr);
    m_device.reset();
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace app
