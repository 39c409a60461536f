#pragma once
// World progression: the HUD goal bar and the world map.
//
// The goal bar (ProgressTarget, on the HUD's target bar) fills with the
// world's lifetime income over its target, the base stat BaseTargetMoney, and
// shows the world button's notice once the target is reached (or the last
// level-up of the world bought) while a next bank exists; once every level-up
// is counted bought it starts the world-map hint, once per world
// ("CheckTutWorldMap" + n, written first). It stores per world
// what the map reads of it: "MaxTarget"/"MaxTargetUnit", "CurUpgrade" and
// "MaxUpgrade" + n.
//
// The world map (PopupWorldMap) shows one card per bank (ItemWorldMap,
// pooled "ItemWorldMap"). Bank 1 is always open; bank N opens once bank N-1
// is done (lifetime income at its stored target, or every level-up of it
// bought; a never-visited bank reads target 10 at unit N-1 and 0 of 100
// level-ups) and card N-1 is open; the current bank's card is open too. A
// card's go button saves the world (its quit time and the cloud copy) and
// loads the bank's scene, which stores it as the bank the next start opens.
// Each bank keeps its own saved state under its number, so travelling back
// finds its money, levels and day as they were.

#include <functional>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace plat {
class Animator;
}

namespace mh {

namespace WorldMapRules {
/// The banks the map offers (1 to kBanks).
constexpr int kBanks = 4;
/// A next bank exists after world n: n is a bank below the last (an event
/// world has none).
bool NextWorldExists(int world);
/// What a bank's store says of it, with the defaults of a never-visited bank.
struct Stored {
    BigNumber income;
    BigNumber target;
    int bought = 0;
    int available = 100;
};
Stored Read(int world);
/// Done: every level-up bought or the lifetime income at the target.
bool IsDone(const Stored& s);
/// Whether each bank 1 to kBanks (index 0 to kBanks - 1) can be opened.
std::vector<bool> Openable(int current, const std::function<Stored(int)>& read = Read);
/// A locked card's grey: luminance 0.2126 R + 0.7152 G + 0.0722 B.
plat::Color Grey(plat::Color c);
}  // namespace WorldMapRules

class ProgressTarget : public plat::Component {
  public:
    static ProgressTarget* Instance();

    plat::Image* m_imgFill = nullptr;
    /// The bar's own animator (taken at creation): the tutorial plays "Play"
    /// while it talks about the bar (the bar pulses) and "PlayOff" after.
    plat::Animator* m_animTut = nullptr;
    BigNumber m_BmaxMoney;  ///< the world's target; zero until the game is shown
    int m_maxUpgrade = 0, m_curUngrade = 0;

    void GameAppear();
    /// The fill and, at the target, the world button's notice.
    void FillImageByMoney();
    /// One level bought.
    void UpgradeObject();
    /// The fraction shown: lifetime income over the target.
    float GetValueTarget() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static plat::Routine CountLater(plat::Ref<ProgressTarget> self);
    /// Bought and available level-ups over every room of the world.
    void CountUpgrades();
    void ShowNotice();
    void StoreUpgrades() const;
    bool m_shown = false;
};

class ItemWorldMap : public plat::Component {
  public:
    int m_id = 1;  ///< the bank
    plat::Text* m_txtName = nullptr;
    plat::Text* m_txtDes = nullptr;
    plat::Image* m_ground = nullptr;
    plat::Image* m_icon = nullptr;
    plat::Image* m_imagFill = nullptr;
    plat::Text* m_txtShowMoney = nullptr;
    plat::Button* m_btnOnpenWorld = nullptr;
    plat::GameObject* m_iconHere = nullptr;
    plat::GameObject* m_noti = nullptr;
    std::vector<plat::Text*> m_allText;
    std::vector<plat::Color> m_allTextStartColor;
    bool m_canOpen = false;
    std::string m_income;  ///< the income text shown

    void OnSetup(bool canOpen);
    void OnClickOpenWorld();

    void Awake() override;

  private:
    bool m_wired = false;
};

class PopupWorldMap : public plat::Component {
  public:
    static PopupWorldMap* Instance();

    /// The card container; the cards are spawned into it when the scene has none.
    plat::Transform* m_cards = nullptr;
    std::vector<ItemWorldMap*> m_listWorld;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace mh
