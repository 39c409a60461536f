#pragma once
// Music and sound effects, from one audio source, with the player's two
// switches kept in the preferences:
//   "key_setting_sound"  int, 1 = effects on (default), 0 = off
//   "key_setting_music"  int, 1 = music on (default), 0 = off
//
// One sound manager serves the whole process: it is kept across scene loads,
// so the music plays on through world changes. While an in-game event is
// played its own music replaces the world's (StartSetup switches on join and
// leave).
//
// An effect never overlaps itself: once played, its clip counts as playing
// for the clip's length in scaled time, and a second request meanwhile is
// dropped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/UiEnums.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

/// One effect of the list.
struct SoundModel {
    std::string strName;  ///< a label for scene files
    SoundName soundName = SoundName::ButtonClick;
    plat::ClipPtr clip;
    float volume = 1;  ///< 0 to 1
};

class SoundManager : public plat::Component {
  public:
    /// The icons of the setting buttons.
    enum Icon { kSoundOn = 1, kSoundOff = 2, kMusicOn = 3, kMusicOff = 4 };

    /// The kept sound manager, or null when none exists.
    static SoundManager* Instance();

    /// The music of the in-game event being played, when there is one; the
    /// event framework sets this. Empty, or returning null: the world's music.
    static inline std::function<plat::ClipPtr()> s_EventMusic;

    plat::AudioSource* source = nullptr;  ///< taken (or added) when the component starts
    plat::ClipPtr m_BGMusic;
    float m_BGMusicVolume = 0.5f;
    std::vector<SoundModel> m_ListSound;
    /// Sprite names of the setting buttons' icons.
    std::string SoundOn, SoundOff, MusicOn, MusicOff;

    /// An effect counted as playing until `until` (engine scaled time).
    struct PlayingClip {
        plat::ClipPtr clip;
        double until = 0;
    };
    std::vector<PlayingClip> playingClip;

    /// Plays an effect once at its model's volume; nothing while the sound
    /// switch is off, when the list has no model (or clip) for the id, or
    /// while the same clip still plays.
    void PlaySoundFx(SoundName id);
    /// Music on or off by the music switch.
    void StartSetup();
    /// Starts the music from its beginning, looping: the event's while an
    /// event is played, else the world's. Nothing without a source or music.
    void PlayBGMusic();
    void StopBGMusic();
    /// Stops the music and every effect.
    void StopAllSound();
    void OnSound();
    void OffSound();
    void OnMusic();
    void OffMusic();
    /// Toggles the sound switch; returns the icon the button shows now.
    Icon SoundClick();
    /// Toggles the music switch (starting or stopping the music); returns the icon.
    Icon MusicClick();
    /// The toggles of the sound and music buttons: switch, then the button's icon.
    void SoundClick(plat::Image* image) { SetSprite(SoundClick(), image); }
    void MusicClick(plat::Image* image) { SetSprite(MusicClick(), image); }
    /// Puts icon 1 SoundOn, 2 SoundOff, 3 MusicOn or 4 MusicOff on the image.
    void SetSprite(int type, plat::Image* image) const;

    static bool IsSoundOn();
    static bool IsMusicOn();

    /// Fills the music and the effect list from the game's sound files
    /// (data/Sounds/Music.wav and one file per SoundName), leaving what a
    /// scene already set.
    void LoadDefaultClips();

    /// Effects played since the process started (for the run report).
    static std::uint64_t SoundsPlayed() { return s_played; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline std::uint64_t s_played = 0;
};

}  // namespace mh
