#pragma once
// One purchasable item of a room (a counter, a machine, a camera, a staff
// slot): its level, the price and value of every level, the purchase, the
// saved level, and how its levels show in the scene.
//
// Per-level lists (m_BPrice, m_BValueUpgrade, m_ListTitle, m_ListDescription):
// index 0 is a zero or empty placeholder and entry L belongs to the purchase
// that takes the object from level L to L + 1. Levels start at 1; the object
// is full when its level reaches the count of m_BPrice. The room popup shows
// level m_CurLevel - 1, so a never-bought object shows level 0.
//
// Scene data per object: style, name, id, start level, one group of scene
// objects per level step (m_listObjectInLevel), the models whose mesh changes
// with one mesh per level (CHANGE_MODEL and ADD_AND_CHANGE_MODEL), preview
// ghosts, icons and button texts.

#include <functional>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "core/UpgradeObjectBase.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "rooms/RoomModels.h"

namespace plat {
class Image;
}

namespace mh {

class Room;
class EffecUpgrade;

/// The scene objects one level step shows.
struct InforObjectInLevel {
    std::vector<plat::Ref<plat::GameObject>> m_ListObjectLevel;
};

class UpgradeObject : public UpgradeObjectBase {
  public:
    plat::Ref<Room> m_Room;  ///< the owning room; the parent's Room when unset
    STYLE_UPGRADE m_StyleUpgrade = STYLE_UPGRADE::ADD;
    UPGRADE_NAME m_UpgradeName = UPGRADE_NAME::Default;
    /// Instance number among objects of the same name in the room; for a
    /// staff-slot object, the slot it opens.
    int m_id = 0;
    int m_StartLevel = 1;  ///< level of an object never bought
    std::vector<InforObjectInLevel> m_listObjectInLevel;
    std::vector<plat::Ref<plat::GameObject>> m_ListObjectUpgradeModel;
    /// Mesh per level, index level - 1.
    std::vector<std::string> m_listMeshLevel;
    std::vector<BigNumber> m_BPrice;
    std::vector<BigNumber> m_BValueUpgrade;
    /// Preview copies of the next level's parts (ghosts).
    std::vector<plat::Ref<EffecUpgrade>> m_listObjStartAdd;
    int m_CurLevel = 0;  ///< from 1 once loaded
    std::string m_icon;
    std::string m_Title = "Title";
    std::string m_Description = "Description";
    std::vector<std::string> m_ListDescription, m_ListTitle;
    bool m_isShowValueUpgrade = false;
    std::string m_iconUpgrade;
    std::string m_unit;
    /// The preview frames the whole room (far zoom) instead of the object.
    bool m_CheckViewRoom = false;
    std::vector<std::string> m_listSpIcon;  ///< value icon per level, index level - 1
    plat::Color m_colorIcon = plat::Color::white();
    std::vector<plat::Ref<MeshFilter>> m_ListMeshChange;   ///< filled at load
    std::vector<plat::Ref<EffecUpgrade>> m_listFxUpgarge;  ///< rebuilt at load
    std::vector<std::string> m_listStrBtnBuy;              ///< index level - 1
    std::vector<plat::Vec3> m_startScale;                  ///< models' scales, at load

    // ---- queries ----------------------------------------------------------------
    /// Price of the next purchase: the table price ÷ (card COST_REDUCED +
    /// (research Decrease_PriceUpgrade + 1)), not rounded; zero when full.
    BigNumber GetPrice();
    bool IsUpgadeFull() const;
    /// The cash is at least the price.
    bool IsCanBuy();
    static bool AreApproximatelyEqual(plat::Color a, plat::Color b, float tolerance);

    // ---- actions ------------------------------------------------------------------
    /// Buys the next level: pay; the room and its controller hear the level
    /// being left; level + 1; purchase visuals; "UpgradeDone"; save;
    /// "UpdateTaskComplete". Nothing when full or unaffordable.
    void Upgrade();
    /// The purchase visuals of the style (after the level was raised).
    void OnUpgrade();
    /// Builds the scene state of the current level (load setup by style).
    void StartSetup();
    /// Starts the preview while the room popup selects this object.
    void LookAtObject();
    /// The popup's value icon for the next purchase.
    void SetSpriteIcon(plat::Image* image);
    /// From a quest: opens the room's popup on this object.
    void OnAutoOpen();

    /// Load (at the end of the "GameAppear" frame): the saved level, the
    /// load setup, and the replay into the controller when the room is open.
    void GameAppear();

    void Awake() override;

  private:
    plat::Routine coAppear();
    plat::Routine CoAddObject();
    plat::Routine CoChangeModel();
    plat::Routine CoAddChangeModel();
    plat::Routine CoAddChangeObject();
    plat::Routine CoChangeObject();
    /// Hides the objects of entry k - 1 that entry k does not share, then
    /// shows and grows entry k's hidden objects.
    plat::Routine RevealEntry(int k, bool fxAbove, float delay, bool zeroAsOne);
    /// The preview: after a frame, the routine of the style (below), which
    /// frames the next level and shows its ghosts while the popup shows this.
    plat::Routine CoPlayEffect();
    /// The preview routine of m_StyleUpgrade (none for POWER_UP).
    plat::Routine PreviewOfStyle();
    /// ADD: a ghost on each object of the next entry, the camera on the
    /// last; when full, the whole object framed and blinking.
    plat::Routine CoPreviewAdd();
    /// CHANGE_MODEL: the camera on the room or the models, which blink.
    plat::Routine CoPreviewChangeModel();
    /// ADD_AND_CHANGE_MODEL: the camera on the models; before the first
    /// purchase a ghost on each model. Once the popup moves on the ghosts
    /// hide and models not bought yet shrink back to nothing.
    plat::Routine CoPreviewAddChangeModel();
    /// ADD_AND_CHANGE_OBJECT: the camera on the next entry; before the first
    /// purchase the ghosts on its first object.
    plat::Routine CoPreviewAddChangeObject();
    /// CHANGE_OBJECT: the camera on the next entry, which blinks.
    plat::Routine CoPreviewChangeObject();
    /// One ghost of the preview: shows it, then `placeShown` (when given)
    /// places it, and at the end of the frame it blinks if still shown.
    plat::Routine ShowGhost(EffecUpgrade* ghost, std::function<void()> placeShown = {});
    /// Waits until the room popup no longer shows this object.
    plat::WaitUntil WhilePopupShowsThis();
    plat::Routine TestSelect();

    Room* OwnRoom();
    void CollectModels();
    void SetMeshes(int level);
    /// Shows only entry k of the level groups (none when k < 0).
    void ShowOnlyEntry(int k);
    void HideGhosts();
    void BlinkParts();
    void SpawnFx(const plat::Vec3& at);
    /// Shows `obj` growing from zero (or from one when `zeroAsOne` and it was
    /// at zero) to its scale over 0.75 s, elastic.
    void Grow(plat::GameObject* obj, float delay, bool zeroAsOne);
    bool PopupShowsThis() const;
    /// Camera flights of the preview.
    void LookAt(const plat::Vec3& p, bool far);
    plat::Vec3 CentreOfEntry(int k) const;
    plat::Vec3 CentreOfMeshes() const;
};

}  // namespace mh
