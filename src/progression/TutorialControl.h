#pragma once
// The scripted tutorial of the first five days. So far the day entries.

#include "platform/Object.h"

namespace mh {

class TutorialControl : public plat::Component {
  public:
    virtual void OnTutDay_1() { m_lastDay = 1; }
    virtual void OnTutDay_2() { m_lastDay = 2; }
    virtual void OnTutDay_3() { m_lastDay = 3; }
    virtual void OnTutDay_4() { m_lastDay = 4; }
    virtual void OnTutDay_5() { m_lastDay = 5; }
    virtual void OnTutChrismassEvent() {}
    int m_lastDay = 0;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
