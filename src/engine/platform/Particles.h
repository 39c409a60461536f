#pragma once
// A particle burst: only its timing (playing, stopped, elapsed); the window
// draws the particles.

#include "platform/Object.h"

namespace plat {

class ParticleSystem : public Component {
  public:
    float duration = 1;  ///< seconds of scaled time one play lasts
    bool loop = false;
    bool playOnAwake = true;            ///< plays whenever the object is enabled
    Color startColor = Color::white();  ///< the colour particles are born with

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    /// Seconds since the play began.
    float time() const { return m_time; }

    void OnEnable() override;
    void OnDisable() override { m_playing = false; }
    void Update() override;

  private:
    bool m_playing = false;
    float m_time = 0;
};

}  // namespace plat
