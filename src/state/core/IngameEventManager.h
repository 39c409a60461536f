#pragma once
// The seasonal in-game event. So far whether one is being played and the
// configuration of the current one, and the gift machine last tapped.

#include <optional>
#include <string>
#include <vector>

#include "core/CardManager.h"
#include "platform/Object.h"

namespace mh {

class IEMachine;

/// A calendar day of an event configuration.
struct IngameEventDate {
    int m_Year = 1970;
    int m_Month = 1;
    int m_Day = 1;
};

/// The configuration of one seasonal event (authored data).
struct IngameEventConfig {
    /// The configuration's name; the event's own keys end in it.
    std::string m_Name;
    IngameEventDate m_StartDate;
    IngameEventDate m_EndDate;
    /// The cards of the event, in order.
    std::vector<Card> m_CardAvailable;
};

struct IngameEventManager {
    /// An in-game event world is being played.
    static inline bool m_Playing = false;
    /// The event selected by date, if any.
    static inline std::optional<IngameEventConfig> m_CurrentEventConfig;
    /// The gift machine the player tapped last (null before any, or once gone).
    static inline plat::Ref<IEMachine> m_IEMachine;
};

}  // namespace mh
