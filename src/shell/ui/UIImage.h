#pragma once
// An icon that shows a day or a night picture: day while the clock stands
// strictly between 05:30 and 18:00 when it starts, then as "DayTime" and
// "NightTime" say.

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class UIImage : public plat::Component {
  public:
    /// The image it sets; the object's own, taken when it starts.
    plat::Image* m_image = nullptr;
    std::string m_IconDayTime;    ///< sprite name
    std::string m_IconNightTime;  ///< sprite name

    void DayTime();
    void NightTime();
    /// Whether a clock minute counts as day for the starting icon.
    static bool IsDayMinute(int minute) { return minute > 330 && minute < 1080; }

    void Start() override;
};

}  // namespace mh
