#pragma once
// Small components that animate the bank's props and support the scene:
// automatic doors (also opened and shut by the rooms that own a gate),
// objects that switch themselves off after a while, spinning props, a
// frame-time overlay, the object pool's preloading, skins per world or at
// random, and a fixed animation on a model.
//
// Each one with scene references logs what is missing when it starts
// (`CheckScene`, through LogSceneProblems), naming its object's path.

#include <string>
#include <vector>

#include "characters/CharacterEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace plat {
class Animator;
}

namespace mh {

/// A door that swings about its up axis. With m_isAutoOpen it opens when a
/// collider of m_layerNames comes within m_radiusCast of it (tested every
/// physics step) and shuts once none is left; owners open and shut it with
/// Open and Close. While a swing runs the opposite test is disarmed, so a
/// character arriving while the door shuts sees it shut first, then reopen.
class DoorControl : public plat::Component {
  public:
    static constexpr float kAutoSwing = 0.5f;  ///< s, an automatic open or close

    // ---- editor data ---------------------------------------------------------------
    float m_target = 90;                    ///< opening angle about the up axis, degrees
    std::vector<std::string> m_layerNames;  ///< physics layers that open the door
    float m_radiusCast = 1;                 ///< detection radius, units
    bool m_isAutoOpen = true;

    // ---- state -----------------------------------------------------------------------
    plat::Quat m_rotStart;      ///< the closed rotation, taken at creation
    bool m_checkOpen = true;    ///< the open test is armed
    bool m_checkClose = false;  ///< the close test is armed

    /// Swings open over `time` seconds of scaled time (ease-out quint; 0: at
    /// once); arms the close test when done.
    void Open(float time);
    /// Swings shut the same way; arms the open test when done.
    void Close(float time);
    /// A collider of the door's layers is within its radius.
    bool SomeoneNear() const;

    /// Scene check: no layer, a layer name the game does not define, or a
    /// radius that detects nothing.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void Swing(const plat::Quat& to, float time, bool opening);
    int m_mask = 0;
    plat::Tween m_swing;
};

/// Deactivates its object, or returns it to the object pool (m_isDespawn),
/// `_time` seconds of scaled time after it was enabled; a time of 0 or less
/// never does.
class AutoDisable : public plat::Component {
  public:
    float _time = 2;          ///< seconds; editor
    bool m_isDespawn = true;  ///< back to the pool (detached) instead of deactivated; editor

    void OnEnable() override;

  private:
    plat::Routine Run();
};

/// Spins its object about its backward axis.
class SelfRotate : public plat::Component {
  public:
    float speed = 180;  ///< degrees per second of scaled time; editor
    void Update() override;
};

/// Debug overlay: the smoothed frame time and rate, drawn by the window at
/// the bottom left in bold blue.
class FPSDisplay : public plat::Component {
  public:
    float deltaTime = 0;  ///< smoothed frame time, s
    /// "16.7 ms (60 fps)".
    std::string Text() const;
    void Update() override;
};

/// One pool preload: `_numSpawn` instances of the template `_strnName`
/// (the pool's name is the template's name).
struct InfoObjectSpawn {
    std::string _strnName;
    int _numSpawn = 0;
};

/// Preloads the object pool when it starts, so the first spawns of a day do
/// not build objects.
class PreLoadObjectSpawn : public plat::Component {
  public:
    std::vector<InfoObjectSpawn> m_listObjectSpawn;  ///< editor
    /// Logs each entry whose template cannot be made.
    void Start() override;
};

/// Shows one skin of m_listSkin when it starts and whenever enabled: with
/// m_usingScene the one of the bank (entry world - 1; the last one while an
/// in-game event is played; none when that entry does not exist), else one
/// at random. The others are hidden.
class RandomSkin : public plat::Component {
  public:
    bool m_usingScene = false;
    std::vector<plat::GameObject*> m_listSkin;

    /// The entry to show, or -1 for none (draws from the random source
    /// without m_usingScene).
    int ChooseSkin() const;
    void ShowSkin();
    std::vector<std::string> CheckScene() const;

    void Start() override;
    void OnEnable() override;

  private:
    bool m_started = false;
};

/// Plays one fixed clip on the first animator among its children whenever
/// it is enabled (at the end of that frame, after the animator restarted).
class AnimationClipName : public plat::Component {
  public:
    HUMAN_CLIP m_humanClip = HUMAN_CLIP::idle_stand;  ///< editor
    plat::Animator* m_animator = nullptr;             ///< taken at creation

    std::vector<std::string> CheckScene() const;
    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    plat::Routine CoPlay();
};

}  // namespace mh
