#pragma once
// The night intruder's incident, as a stand-in until the incident's own
// rules exist: once the intruder reaches the vault, each game minute wears
// the vault down; when it gives way its breach object (m_Portal) shows. The
// result of a night (ShowResult) is counted here, one loss per call, as the
// result popup will book it.

#include "platform/Object.h"

namespace mh {

class IntruderEvent : public plat::Component {
  public:
    /// Minutes of work the vault holds out, drawn when the work starts.
    int m_holdMin = 60, m_holdMax = 300;
    plat::GameObject* m_Portal = nullptr;  ///< the breach, shown when the vault gives way

    bool m_working = false;  ///< the intruder works on the vault
    int m_minutes = 0;       ///< minutes worked tonight
    int m_hold = 0;          ///< minutes the vault holds tonight
    bool m_broken = false;   ///< the vault gave way tonight

    // ---- what happened (the day report reads it) ---------------------------------
    int m_nights = 0;   ///< nights the intruder reached the vault
    int m_breaks = 0;   ///< vaults that gave way
    int m_results = 0;  ///< results shown, each a loss

    /// The published incident of the scene, or null.
    static IntruderEvent* Find();

    /// The intruder starts work on the vault.
    void StartEvent();
    /// One game minute ("UpdateTextTime").
    void UpdateTime();
    /// The vault held tonight.
    bool IsProtected() const;
    /// The intruder has left the vault: the work stops.
    void StopWork() { m_working = false; }
    /// The night's result: one loss.
    void ShowResult();

    void Awake() override;
    void Start() override;

  private:
    bool m_subscribed = false;
};

}  // namespace mh
