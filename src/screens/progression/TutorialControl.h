#pragma once
// The scripted tutorial of the first five days. So far the day entries.

#include "core/WorldSeams.h"
#include "platform/Object.h"

namespace mh {

class TutorialControl : public plat::Component, public ITutorial {
  public:
    void OnTutDay_1() override { m_lastDay = 1; }
    void OnTutDay_2() override { m_lastDay = 2; }
    void OnTutDay_3() override { m_lastDay = 3; }
    void OnTutDay_4() override { m_lastDay = 4; }
    void OnTutDay_5() override { m_lastDay = 5; }
    void OnTutChrismassEvent() override {}
    int m_lastDay = 0;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
