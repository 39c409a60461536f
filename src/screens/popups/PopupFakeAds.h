#pragma once
// The development stand-in for a rewarded video (PopupFakeAds 45), shown by
// the ad controller while its fake-ad switch is on (off in every build the
// player gets). It pauses the game, counts down 30 s of wall-clock time and
// then pays the pending reward as after a watched video, once per opening.

#include <cstdint>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class PopupFakeAds : public plat::Component {
  public:
    plat::Text* m_TextCount = nullptr;  ///< whole seconds left, then "s"
    int m_Time = 30;                    ///< seconds of one test ad
    std::int64_t targetTime = 0;        ///< its end, wall-clock milliseconds
    bool m_paid = false;                ///< this opening has paid

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace mh
