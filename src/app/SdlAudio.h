#pragma once
// The window's sound: an SDL audio device behind the platform's audio device
// interface. Headless runs and tests never open one; they keep the null
// device, which plays nothing and records every request.

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace app {

/// The sound card for the life of the object: opening it installs it as the
/// platform's audio device; the destructor puts back a null device and closes
/// the card. Where no audio device can be opened (no sound card, as under a
/// virtual display) the game runs silent, and the process's log says so once.
class SoundCard {
  public:
    SoundCard();
    ~SoundCard();
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    /// A device plays the game's sounds.
    bool open() const { return m_device != nullptr; }

  private:
    std::shared_ptr<plat::AudioDevice> m_device;
    bool m_subsystem = false;
};

}  // namespace app
