/*
 * Plays looping music and one-shot effects through a single audio source, and stores the player's
 * two switches in the preferences. The switches are read from there each time and not cached, so
 * the static queries work without an instance. Effects pass a chain of checks and a list of clips
 * still sounding before they are played; music picks its clip at the moment it is started, so
 * changing between world and event music takes a new StartSetup or PlayBGMusic call.
 */
#include "ui/SoundManager.h"

#include <algorithm>

#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"

namespace mh {
namespace {
/// Clip lengths are single precision; a clip whose length is a whole number
/// of frames must free in that frame.
constexpr double kLengthSlack = 1e-6;

}  // namespace

SoundManager* SoundManager::Instance() {
    return plat::SceneSingleton<SoundManager>::Get();
}

bool SoundManager::IsSoundOn() {
    return plat::PlayerPrefs::GetInt(KeyString::KEY_SETTING_SOUND, 1) == 1;
}

bool SoundManager::IsMusicOn() {
    return plat::PlayerPrefs::GetInt(KeyString::KEY_SETTING_MUSIC, 1) == 1;
}

void SoundManager::Awake() {
    plat::SceneSingleton<SoundManager>::Publish(this, this);
    plat::Engine::Get().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    // Until this runs source is null, and the play and stop methods do nothing.
    source = GetComponent<plat::AudioSource>();
    if (!source) source = gameObject()->AddComponent<plat::AudioSource>();
    StartSetup();
}

void SoundManager::OnDestroy() {
    plat::SceneSingleton<SoundManager>::Withdraw(this);
}

void SoundManager::StartSetup() {
    if (IsMusicOn())
        PlayBGMusic();
    else
        StopBGMusic();
}

void SoundManager::PlayBGMusic() {
    // The world's clip is required even when an event has its own music, because this test comes
    // before the event is asked.
    if (!source || !m_BGMusic) return;
    plat::ClipPtr clip = m_BGMusic;
    // s_EventMusic is tested before the call because calling an empty std::function throws.
    if (IngameEventManager::m_Playing && s_EventMusic)
        if (plat::ClipPtr event = s_EventMusic()) clip = event;
    source->SetClip(clip);
    source->SetVolume(m_BGMusicVolume);
    source->SetLoop(true);
    source->Play();
}

void SoundManager::StopBGMusic() {
    if (source) source->Stop();
}

void SoundManager::StopAllSound() {
    if (source) source->StopAll();
}

void SoundManager::PlaySoundFx(SoundName id) {
    if (!IsSoundOn()) return;
    auto model = std::find_if(m_ListSound.begin(), m_ListSound.end(),
                              [id](const SoundModel& m) { return m.soundName == id; });
    if (model == m_ListSound.end() || !model->clip) return;
    const double now = plat::Engine::Get().time();
    // Finished entries go first, so the list stays short and the test below sees only clips still
    // sounding. A 0.5 s clip started at 10.0 blocks a request at 10.4 but not one at 10.5. The
    // slack matters for lengths such as 0.1f, which widens to slightly more than 0.1 and would
    // otherwise hold the clip one frame longer.
    std::erase_if(playingClip,
                  [now](const PlayingClip& p) { return now + kLengthSlack >= p.until; });
    // The comparison is by clip and not by SoundName, so two names sharing a clip also block each
    // other.
    for (const PlayingClip& p : playingClip)
        if (p.clip == model->clip) return;
    // Tested before the clip is recorded, so an effect that cannot be played neither blocks later
    // requests nor counts in s_played.
    if (!source) return;
    source->PlayOneShot(model->clip, model->volume);
    playingClip.push_back({model->clip, now + model->clip->length()});
    ++s_played;
}

void SoundManager::OnSound() {
    plat::PlayerPrefs::SetInt(KeyString::KEY_SETTING_SOUND, 1);
}

void SoundManager::OffSound() {
    // Only future effects are affected; those already started play out.
    plat::PlayerPrefs::SetInt(KeyString::KEY_SETTING_SOUND, 0);
}

void SoundManager::OnMusic() {
    // PlayBGMusic does not look at the switch itself, so callers store or test it first.
    plat::PlayerPrefs::SetInt(KeyString::KEY_SETTING_MUSIC, 1);
    PlayBGMusic();
}

void SoundManager::OffMusic() {
    plat::PlayerPrefs::SetInt(KeyString::KEY_SETTING_MUSIC, 0);
    StopBGMusic();
}

SoundManager::Icon SoundManager::SoundClick() {
    // The new state, the opposite of the stored one; the returned icon shows this new state.
    const bool on = !IsSoundOn();
    on ? OnSound() : OffSound();
    return on ? kSoundOn : kSoundOff;
}

SoundManager::Icon SoundManager::MusicClick() {
    const bool on = !IsMusicOn();
    on ? OnMusic() : OffMusic();
    return on ? kMusicOn : kMusicOff;
}

void SoundManager::SetSprite(int type, plat::Image* image) const {
    // Kept in the order of Icon, whose values start at 1: kMusicOn is 3 and picks index 2,
    // MusicOn. A type outside 1 to 4 leaves the image unchanged.
    static constexpr std::string SoundManager::*kIcons[] = {
        &SoundManager::SoundOn, &SoundManager::SoundOff, &SoundManager::MusicOn,
        &SoundManager::MusicOff};
    if (image && type >= kSoundOn && type <= kMusicOff) image->sprite = this->*kIcons[type - 1];
}

void SoundManager::LoadDefaultClips() {
    if (!m_BGMusic) m_BGMusic = plat::Audio::LoadClip("Sounds/Music.wav");
    for (SoundName id : EnumUtil::GetValues<SoundName>()) {
        // An entry counts as listed even when its clip is null, so an effect the scene left silent
        // stays silent.
        bool listed = std::any_of(m_ListSound.begin(), m_ListSound.end(),
                                  [id](const SoundModel& m) { return m.soundName == id; });
        if (listed) continue;
        const std::string& name = EnumUtil::ToString(id);
        // The enum member's name is also the file name: ButtonClick loads Sounds/ButtonClick.wav.
        // Without a clip no entry is added, and PlaySoundFx then ignores that id.
        if (auto clip = plat::Audio::LoadClip("Sounds/" + name + ".wav"))
            m_ListSound.push_back({name, id, clip, 1.0f});
    }
}

}  // namespace mh
