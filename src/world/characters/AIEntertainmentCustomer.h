#pragma once
// A party visitor of the Heaven scene (pooled, "EntertainmentCustomer"),
// spawned by CruiseControl in its Heaven mode. Taken from the pool it gets
// 4 to 6 plays, random looks and an avoidance priority; it walks in, takes
// m_numPlay - 1 turns and on the next walks out and returns to the pool.
//
// A turn picks at random one of chair (0), food (1) and dance (2), never the
// activity of the turn before; a chair turn without a free chair falls back
// to food, a food turn without a free place to dancing, so it always has
// something to do. A chair stay lasts 5 to 10 s seated at height 0.3, a meal
// 2 to 5 s, a dance 4 to 8 s within 3 units of the DJ spot on x and z; a
// held place is released when its stay ends (and when the visitor is taken
// away mid-stay, so no place stays held by nobody).

#include <vector>

#include "characters/AIControl.h"
#include "characters/AICustomer.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace mh {

class AIEntertainmentCustomer : public AIControl {
  public:
    /// The three activities of a turn.
    enum Play { kChair = 0, kFood = 1, kDj = 2 };

    plat::Transform* m_InPoint = nullptr;   ///< from the controller when unset
    plat::Transform* m_OutPoint = nullptr;  ///< from the controller when unset
    plat::Transform* m_ChairPoint = nullptr;
    plat::Transform* m_FoodPoint = nullptr;
    plat::Vec3 m_DjPoint;
    int m_idChair = -1, m_idFood = -1;
    bool m_movingIn = false, m_movingOut = false, m_movingToChair = false, m_movingToFood = false,
         m_movingToDj = false;
    /// Turns left, counting the call that sends it out.
    int m_numPlay = 0;
    /// Theme 0: random looks; theme 1: set looks (SetSkin).
    std::vector<CustomerSkinTheme> m_listCustomerSkin;
    std::vector<CustomerSkin> m_listSkin;
    /// Turns taken since it came in, in order (tests, reports).
    std::vector<int> m_turns;

    /// Walks in (to m_InPoint).
    void MoveIn();
    void MoveOut();
    /// One turn after activity `oldPlay` (-1: none yet): leaves when no play
    /// is left, else picks and starts an activity; returns it (-1 when leaving).
    int OnEntertainment(int oldPlay);
    /// Starts activity `play` with its fallbacks; returns the one started.
    int OnSetPlay(int play);
    /// The stays, when the visitor has reached its place.
    void OnChair();
    void OnFood();
    void OnDj();
    /// Set looks from theme 1 (or the theme in use): a hat index below 0 hides every hat.
    void SetSkin(int idskin, int idHead, int idBody, int idHat);

    void Init() override;
    void OnNavigate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void WalkTo(const plat::Vec3& target, bool* flag);
    void ClearFlags();
    void RandomSkin();
    void ShowSkin(const std::vector<CustomerSkin>& skins, int record, int head, int body);
    void ReleaseChair();
    void ReleaseFood();
    plat::Routine coChair();
    plat::Routine coFood();
    plat::Routine coDj();
};

}  // namespace mh
