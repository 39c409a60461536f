/*
 * Turns WAVE bytes into 16-bit clips and routes playback from scene sources to one process-wide
 * device. Audio::LoadClip reads a file through LoadWav and FromWav and caches the result; an
 * AudioSource then passes the clip to the current device and keeps the voice ids it gets back,
 * which it needs to stop sounds or change their volume. The null device makes no sound: it works
 * out from the engine's unscaled time when each voice would end, so playback state follows that
 * clock with no update call.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace plat {
namespace {

/// Slack on time comparisons, as the routine scheduler allows: a frame's
/// summed durations may fall a hair short of a length they equal.
constexpr double kTimeSlack = 1e-9;

// Little-endian read: bytes 22 56 00 00 (hex) give 22050. Each byte goes through uint8_t first,
// since a negative char would otherwise spread its sign bits over the result. The index is not
// checked, so the caller must have made sure that four bytes remain.
std::uint32_t U32(std::string_view b, size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

std::shared_ptr<AudioClip> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return nullptr;
}

// NaN becomes 0 by its own test, because std::clamp compares with < and would hand a NaN straight
// back.
float Clamp01(float v) {
    return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- clips ----------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view b, std::string name,
                                              std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return Fail(error, "not a RIFF WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    // A view into the caller's bytes; the samples are copied out below, so the clip does not
    // depend on that buffer afterwards.
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    // Chunks may come in either order and unknown ones are skipped, so the format is judged only
    // after the walk. Fewer than 8 bytes left over cannot hold a chunk header and are ignored.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        // Subtracting from the total cannot wrap, as the loop condition ensures that body is at
        // most b.size().
        if (size > b.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return Fail(error, "the format chunk is too short");
            if (U16(b, body) != 1) return Fail(error, "only uncompressed PCM is supported");
            channels = U16(b, body + 2);
            // A rate too big for int turns negative here and is rejected by the range check below.
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            data = b.substr(body, size);
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (channels < 1 || channels > 2) return Fail(error, "only mono and stereo are supported");
    if (rate < 1 || rate > 384000) return Fail(error, "the sample rate is out of range");
    if (bits != 8 && bits != 16) return Fail(error, "only 8 and 16 bit samples are supported");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->channels = channels;
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes of data give 2 whole frames, which is 4
    // samples.
    const size_t frameBytes = size_t(channels) * (bits / 8);
    const size_t count = (data.size() / frameBytes) * channels;  // a partial last frame is dropped
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit WAVE samples are unsigned with silence at 128, so they are shifted and scaled: 0
        // becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (bits == 16)
            clip->samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
        else
            clip->samples[i] = static_cast<std::int16_t>((int(std::uint8_t(data[i])) - 128) * 256);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("sound '" + path + "' not found");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    std::string name = path;
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "Sounds/ButtonClick.wav" becomes "ButtonClick".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    std::string why;
    auto clip = FromWav(bytes, name, &why);
    if (!clip) Log::Warning("sound '" + path + "' not loaded: " + why);
    return clip;
}

// ---- null device ------------------------------------------------------------------

AudioDevice::Voice NullAudioDevice::Play(const ClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    // Counted before the record limit is applied, so the count goes on rising after the records
    // are full.
    ++m_count;
    double now = Engine::Get().unscaledTime();
    if (m_records.size() < kMaxRecords) m_records.push_back({clip->name, volume, loop, now});
    // Finished voices are dropped only here; the queries compare end times themselves and do not
    // rely on this cleanup.
    std::erase_if(m_active, [now](const Active& a) { return now + kTimeSlack >= a.end; });
    Voice id = m_next++;
    double end = loop ? std::numeric_limits<double>::infinity() : now + clip->length();
    m_active.push_back({id, end, volume});
    return id;
}

void NullAudioDevice::Stop(Voice voice) {
    std::erase_if(m_active, [voice](const Active& a) { return a.id == voice; });
}

void NullAudioDevice::SetVolume(Voice voice, float volume) {
    for (auto& a : m_active)
        if (a.id == voice) a.volume = volume;
}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    // Works because -1 marks a voice that is not playing, which requires real volumes to be 0 or
    // more.
    return VolumeOf(voice) >= 0;
}

float NullAudioDevice::VolumeOf(Voice voice) const {
    double now = Engine::Get().unscaledTime();
    for (auto& a : m_active)
        if (a.id == voice && now + kTimeSlack < a.end) return a.volume;
    return -1;
}

// Looks only at the kept records, so requests beyond kMaxRecords are not included.
int NullAudioDevice::CountOf(std::string_view clipName) const {
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
                                          [&](const Record& r) { return r.clip == clipName; }));
}

int NullAudioDevice::PlayingCount() const {
    double now = Engine::Get().unscaledTime();
    return static_cast<int>(std::count_if(m_active.begin(), m_active.end(), [now](const Active& a) {
        return now + kTimeSlack < a.end;
    }));
}

// m_next is left alone, so an id handed out before the clear cannot match a voice started after
// it.
void NullAudioDevice::Clear() {
    m_records.clear();
    m_active.clear();
    m_count = 0;
}

// ---- the process's device -----------------------------------------------------------

namespace {
// Created on first use, so the slot holds a device whenever it is asked for; SetDevice keeps it
// from becoming null.
std::shared_ptr<AudioDevice>& DeviceSlot() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& Audio::Device() {
    return *DeviceSlot();
}

void Audio::SetDevice(std::shared_ptr<AudioDevice> device) {
    DeviceSlot() = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

NullAudioDevice* Audio::Null() {
    return dynamic_cast<NullAudioDevice*>(DeviceSlot().get());
}

ClipPtr Audio::LoadClip(const std::string& relativePath) {
    // Keyed by the full path, so the same relative name is read again under a different data root.
    static std::map<std::string, ClipPtr> cache;
    std::string path = Application::dataRoot() + "/" + relativePath;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(path);
    if (clip) clip->path = relativePath;
    // A failed load is stored as null too, so a missing file is tried and logged once per path.
    cache.emplace(path, clip);
    return clip;
}

// ---- source ---------------------------------------------------------------------------

void AudioSource::SetVolume(float v) {
    m_volume = Clamp01(v);
    if (m_voice) Audio::Device().SetVolume(m_voice, m_volume);
}

// The old voice is stopped first, or it would play on with no id left to stop it by. The loop flag
// is read here, so SetLoop does not affect a voice already playing.
void AudioSource::Play() {
    if (!m_clip || !isActiveAndEnabled()) return;
    AudioDevice& dev = Audio::Device();
    if (m_voice) dev.Stop(m_voice);
    m_voice = dev.Play(m_clip, m_volume, m_loop);
}

void AudioSource::Stop() {
    if (m_voice) Audio::Device().Stop(m_voice);
    m_voice = 0;
}

void AudioSource::StopAll() {
    Stop();
    AudioDevice& dev = Audio::Device();
    for (auto v : m_oneShots) dev.Stop(v);
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const ClipPtr& c, float volume) {
    if (!c || !isActiveAndEnabled()) return;
    AudioDevice& dev = Audio::Device();
    // Without this, ids of finished one-shots would pile up until StopAll.
    std::erase_if(m_oneShots, [&dev](AudioDevice::Voice v) { return !dev.IsPlaying(v); });
    // A voice of 0 means that nothing started, so it is not kept.
    if (auto v = dev.Play(c, Clamp01(volume), false)) m_oneShots.push_back(v);
}

bool AudioSource::isPlaying() const {
    return m_voice && Audio::Device().IsPlaying(m_voice);
}

}  // namespace plat
