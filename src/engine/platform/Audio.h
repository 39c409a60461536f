#pragma once
// Audio: clips, sources on scene objects, and the device that plays them.
//
// A source plays one clip (music, looping or not) and any number of one-shot
// effects over it. What is played goes to the process's audio device: the
// null device by default (headless runs and tests; it plays nothing and
// records every request), the window's sound card device once the window
// sets one. Devices play in real time: a one-shot lasts its clip's length of
// unscaled time whatever the time scale.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace plat {

/// Decoded PCM sound: signed 16-bit samples, interleaved by channel.
struct AudioClip {
    std::string name;
    /// The file under the data root it was read from (Audio::LoadClip); empty
    /// for a clip made in code.
    std::string path;
    int sampleRate = 22050;  ///< frames per second, 1 or more
    int channels = 1;        ///< 1 (mono) or 2 (stereo)
    std::vector<std::int16_t> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Length in seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }

    /// Decodes a RIFF WAVE file held in memory: uncompressed PCM, 8 or 16 bits,
    /// mono or stereo. On bad input returns null and, when `error` is given,
    /// says what is wrong.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string name,
                                              std::string* error = nullptr);
    /// Reads and decodes a WAVE file; null (with a logged message naming the
    /// file) when it is missing or not a supported WAVE file.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
};

using ClipPtr = std::shared_ptr<const AudioClip>;

/// Where sounds are played. Voices are ids the device hands out; an unknown
/// or finished voice is ignored by every call.
class AudioDevice {
  public:
    using Voice = std::uint64_t;
    virtual ~AudioDevice() = default;
    /// Starts the clip from its beginning at a volume of 0 to 1.
    virtual Voice Play(const ClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
};

/// Plays nothing. Keeps every request (the first kMaxRecords of them) and a
/// count of all, and lets a voice "play" for its clip's length in the
/// engine's unscaled time (a looping voice until stopped).
class NullAudioDevice : public AudioDevice {
  public:
    static constexpr size_t kMaxRecords = 4096;
    struct Record {
        std::string clip;  ///< the clip's name
        float volume = 1;
        bool loop = false;
        double time = 0;  ///< engine unscaled time of the request
    };

    Voice Play(const ClipPtr& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    const std::vector<Record>& played() const { return m_records; }
    /// Every Play request since the device was made or cleared.
    std::uint64_t playCount() const { return m_count; }
    /// Requests of one clip name.
    int CountOf(std::string_view clipName) const;
    /// Voices playing now.
    int PlayingCount() const;
    /// The volume a playing voice has now (-1 when it is not playing).
    float VolumeOf(Voice voice) const;
    void Clear();

  private:
    struct Active {
        Voice id;
        double end;  ///< unscaled time at which it stops; infinity when looping
        float volume;
    };
    std::vector<Record> m_records;
    std::vector<Active> m_active;
    std::uint64_t m_count = 0;
    Voice m_next = 1;
};

struct Audio {
    /// The device sounds go to: a NullAudioDevice until another one is set.
    static AudioDevice& Device();
    /// Replaces the device; null installs a fresh null device.
    static void SetDevice(std::shared_ptr<AudioDevice> device);
    /// The device as a null device, or null when another kind is installed.
    static NullAudioDevice* Null();
    /// A clip from a WAVE file under the data root ("Sounds/ButtonClick.wav"),
    /// read once per path; null when it cannot be read.
    static ClipPtr LoadClip(const std::string& relativePath);
};

/// A sound emitter on a scene object: one main clip and one-shots.
/// Disabling or destroying the source silences everything it plays.
class AudioSource : public Component {
  public:
    ClipPtr clip() const { return m_clip; }
    /// Takes effect at the next Play.
    void SetClip(ClipPtr c) { m_clip = std::move(c); }
    bool loop() const { return m_loop; }
    void SetLoop(bool on) { m_loop = on; }
    float volume() const { return m_volume; }
    /// Volume of the main clip, 0 to 1; applies at once to a playing clip.
    void SetVolume(float v);

    /// Plays the main clip from its beginning (restarting it when it plays).
    /// Does nothing without a clip, or while the source is not active and enabled.
    void Play();
    /// Stops the main clip; one-shots play on.
    void Stop();
    /// Stops the main clip and every one-shot.
    void StopAll();
    /// Plays `c` once at `volume` (0 to 1), over whatever else plays; the
    /// source's own volume does not scale it.
    void PlayOneShot(const ClipPtr& c, float volume = 1);
    /// The main clip is playing.
    bool isPlaying() const;

    void OnDisable() override { StopAll(); }
    void OnDestroy() override { StopAll(); }

  private:
    ClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1;
    AudioDevice::Voice m_voice = 0;
    std::vector<AudioDevice::Voice> m_oneShots;
};

}  // namespace plat
