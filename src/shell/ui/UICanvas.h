#pragma once
// A canvas of popups: the registry of the popups among its direct children
// and the stack of open ones, with the back key.
//
// The open stack never holds a popup twice; its last entry is the top. One
// always-open base popup (PopupMessage) sits at its bottom, so "idle" (no
// popup in front of the game) is exactly that one entry.

#include <unordered_map>
#include <vector>

#include "core/UiEnums.h"
#include "platform/Object.h"
#include "ui/UIPopup.h"

namespace mh {

class UICanvas : public plat::Component {
  public:
    /// The popup that stays open at the bottom of the stack.
    static constexpr PopupName kBasePopup = PopupName::PopupMessage;

    /// Every popup among the canvas object's direct children, in child order.
    std::vector<plat::Ref<UIPopup>> m_ListUIPopup;
    /// The open popups in opening order; the last is the top.
    std::vector<plat::Ref<UIPopup>> m_ListPopupOpening;

    /// Builds the registry (called at creation).
    void Init();
    /// The first registered popup with the id, or null.
    UIPopup* GetPopup(PopupName id) const;
    bool IsOnStack(const UIPopup* p) const;
    /// Appends to the stack, or moves to the top when already there.
    void PushOnStack(UIPopup* p);
    void RemoveFromStack(UIPopup* p);
    /// The open ids, bottom first.
    std::vector<PopupName> OpenIds() const;
    /// Exactly one entry, the base popup: nothing stands in front of the game.
    bool IsIdle() const;

    /// Closes every active registered popup except PopupMainMenu (1), the base
    /// popup (8), PopupLoanEvent (31), PopupSyncData (46) and `exception`: off
    /// the stack at once, then its closing animation.
    void HideAllPopup(PopupName exception);
    /// Whether the back key may close a popup with this id.
    static bool CanBack(PopupName id);
    /// The back key: closes the top popup (animated) when it may be left by
    /// back; the room popup presses its own close button first.
    void OnBack();

    void Awake() override;
    void Update() override;

  private:
    void Prune();
    /// Where each id's first live popup stands in m_ListUIPopup: the open
    /// checks look ids up every frame. Made again when the list is another
    /// or an entry it names went away.
    void Reindex() const;
    mutable std::unordered_map<int, int> m_indexById;
    mutable const void* m_indexedData = nullptr;
    mutable size_t m_indexedSize = ~size_t{0};
};

}  // namespace mh
