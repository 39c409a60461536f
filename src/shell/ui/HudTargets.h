#pragma once
// What the HUD's buttons reach outside the HUD: small interfaces that the
// parts owning those actions implement on their components (the shop popup,
// the come-back popup, the ad controller ...). A button looks the
// implementation up in the loaded scene and among the kept objects, inactive
// ones included, when it is clicked; with none there, the action does
// nothing. So the HUD works before those parts exist, and a part joins by
// deriving its component from the interface.
//
// Paid actions (the diamond buttons) return whether they were carried out:
// the button charges only then (an action that runs once per opening of its
// popup returns false the second time).

#include "core/EventEnums.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/SceneSingleton.h"
#include "services/RewardVideos.h"  // IRewardVideos, the ad controller
#include "services/ServiceEnums.h"

namespace mh {

class RoomBase;

/// What the sign-in buttons call (the identity's owner implements it).
class ISignInButtons {
  public:
    virtual ~ISignInButtons() = default;
    virtual void LoginFacebook() = 0;
    virtual void LogoutFacebook() = 0;
};

/// The shop popup.
class IShopPopup {
  public:
    virtual ~IShopPopup() = default;
    /// Scrolls the shop to a section (0 the top, 3 the diamonds).
    virtual void coAutoSrcoll(int section) = 0;
    /// Places the assistant offer first (true) or last (false).
    virtual void SetIndexAssitant(bool first) = 0;
};

/// The grants of the offer slots (the offers' host implements it).
class IOfferGrants {
  public:
    virtual ~IOfferGrants() = default;
    /// Grants offer slot `slot`; false (and logged) when the slot is not on
    /// sale: its offer does not run and no shop entry sells it.
    virtual bool OnBuySuccess(int slot) = 0;
};

/// The offline-earnings popup.
class IComeBackPopup {
  public:
    virtual ~IComeBackPopup() = default;
    virtual void GetMoney() = 0;
    virtual void X5Money() = 0;
    /// The x5 bought with diamonds; false when this opening already collected.
    virtual bool OnClickDiamondX5() = 0;
};

/// The time-warp popup.
class ITimewarpPopup {
  public:
    virtual ~ITimewarpPopup() = default;
    /// Collects the time warp; false when nothing was collected.
    virtual bool GetMoney() = 0;
    virtual void RewardMoney_X2() = 0;
};

/// The double-earnings popup.
class IDoubleEarningsPopup {
  public:
    virtual ~IDoubleEarningsPopup() = default;
    /// Fills the boost to its cap; false when it was not filled.
    virtual bool OnClickFullFill() = 0;
};

/// The research node panel (a running light research).
class IResearchFinish {
  public:
    virtual ~IResearchFinish() = default;
    /// Finishes the running research at once; false when none runs.
    virtual bool OnClickFinishByDiamond() = 0;
};

/// The diamond research panel.
class IResearchVip {
  public:
    virtual ~IResearchVip() = default;
    /// Researches the chosen diamond node; false when it cannot be researched.
    virtual bool OnClickReseach() = 0;
};

/// The VIP loan offer popup.
class ILoanOffer {
  public:
    virtual ~ILoanOffer() = default;
    /// Accepts the loan; with `byAds` false it is paid from the cash.
    virtual void OnAccept(bool byAds) = 0;
    /// The free answer: asks for the rewarded video that accepts the loan.
    virtual void OnAcceptAds() = 0;
    virtual void OnDeny() = 0;
};

/// The event milestones popup.
class IMilestonesPopup {
  public:
    virtual ~IMilestonesPopup() = default;
    /// The tab shown when the popup opens next (1 = the leaderboard).
    virtual void SetDestinationTab(int tab) = 0;
};

/// The in-game event framework.
class IIngameEvents {
  public:
    virtual ~IIngameEvents() = default;
    virtual bool IsEventEnded() const = 0;
    virtual void OnLeaveEvent() = 0;
};

/// The camera over the bank.
class ICameraControl {
  public:
    virtual ~ICameraControl() = default;
    /// The camera takes touches again.
    virtual void OnCanTouch() = 0;
    /// Flies back to the bank's overview (the room popup closed).
    virtual void LookAtRoom(RoomBase& room) = 0;
    /// Flies back to the bank's overview (a lock's offer closed).
    virtual void ShowOverview() = 0;
};

/// A room's highlight when the camera comes back to it.
class IRoomHighlight {
  public:
    virtual ~IRoomHighlight() = default;
    virtual void PlayEffectChooseRoom() = 0;
};

/// The controller of an event scene (the gift machine's popup closed).
class IEventSceneControl {
  public:
    virtual ~IEventSceneControl() = default;
    virtual void OnClosePopup() = 0;
};

/// The incidents' result popup.
class IIncidentResult {
  public:
    virtual ~IIncidentResult() = default;
    /// Fills the popup with the incident's outcome; a lost one takes its
    /// loss, once per call.
    virtual void ShowResult(EventName eventName) = 0;
};

/// The robbery's fight popup: its balance bar and tap hint.
class IRobberyFightView {
  public:
    virtual ~IRobberyFightView() = default;
    /// The guards' share of the remaining hit points, 0 to 1.
    virtual void ImageFill(float value) = 0;
    /// The tap hint, shown while guards stand to be helped.
    virtual void ShowHand(bool on) = 0;
};

/// The implementation of `I` in the loaded scene or among the kept objects,
/// inactive ones included (found once and remembered while it lives); null
/// when there is none.
template <typename I>
I* FindTarget() {
    return plat::SceneSingleton<I>::GetOrFindInactive();
}

}  // namespace mh
