/*
 * Advances a burst's clock each frame while it plays, and ends a play that does not loop once the
 * clock reaches its duration.
 */
#include "platform/Particles.h"

#include "platform/Engine.h"

namespace plat {

void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0;
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!m_playing) return;
    m_time += Engine::Get().deltaTime();
    if (!loop && m_time >= duration) m_playing = false;
}

}  // namespace plat
