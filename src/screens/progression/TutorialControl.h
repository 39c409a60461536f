#pragma once
// The scripted tutorial of the first five days. So far the day entries.

#include "core/WorldSeams.h"
#include "platform/Object.h"

namespace mh {

class TutorialControl : public plat::Component, public ITutorial {
  public:
    /// No scripts yet: a fresh world 1 plays like the other banks.
    bool HasScripts() const override { return m_hasScripts; }
    void OnTutDay_1() override { m_lastDay = 1; }
    void OnTutDay_2() override { m_lastDay = 2; }
    void OnTutDay_3() override { m_lastDay = 3; }
    void OnTutDay_4() override { m_lastDay = 4; }
    void OnTutDay_5() override { m_lastDay = 5; }
    void OnTutChrismassEvent() override {}
    int m_lastDay = 0;
    /// Set by tests that stand in for the scripts.
    bool m_hasScripts = false;
};

}  // namespace mh
