#pragma once
// A priced button: money, light or diamonds. Its background shows whether
// the player can pay; money and light buttons can be clicked only then,
// diamond buttons always (a click without enough diamonds leads to the shop).
//
// The diamond actions (BtnBuyName other than Default) charge the price only
// when the action was carried out, and at most once per showing of the
// button: a second tap while its popup is closing neither pays nor acts.
// A Default button charges nothing; the popup that owns it attaches its own
// action to the button.

#include <array>
#include <string>

#include "core/BigNumber.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/HudEnums.h"

namespace mh {

class UIButtonBuy : public plat::Component {
  public:
    /// Its button, taken at creation.
    plat::Button* m_btn = nullptr;
    Money_Type m_Type = Money_Type::Coin;
    plat::Text* m_txtPrice = nullptr;
    /// Price in light or diamonds.
    int m_price = 0;
    /// Price in money. A copy: a caller whose price changes calls SetPrice again.
    BigNumber m_BPrice{0, 0};
    /// Background sprites: [0] affordable, [1] not.
    std::array<std::string, 2> m_arrGround;
    BtnBuyName m_buttonName = BtnBuyName::Default;

    /// Price in light or diamonds: label, then the look.
    void SetPrice(int price);
    /// Price in money: label (short text), then the look.
    void SetPrice(const BigNumber& price);
    /// Refreshes the look: background and, for money and light, clickability.
    void UpdatePrice();
    /// The player can pay the price in the button's currency.
    bool CheckCanBuy() const;
    /// A click: the paid action, or the shop when there are too few diamonds.
    void OnClickButton();

    /// The diamond action was bought during this showing (the button is spent).
    bool Spent() const { return m_spent; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    /// Runs the action of m_buttonName; whether it was carried out.
    bool PerformPaidAction();
    void OnNotEnough();
    bool m_spent = false;
};

}  // namespace mh
