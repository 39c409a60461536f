/*
 * Keeps two lists of popups: those found among the direct children at Init and those open now, the
 * last one on top. Init also gives each popup a pointer back to this canvas. GetPopup answers from
 * an id index that is rebuilt when it no longer fits the list. Update turns a released Escape key
 * into OnBack, which acts on the top entry alone. Entries are Refs that go null with their popup,
 * so readers skip or drop such entries.
 */
#include "ui/UICanvas.h"

#include <algorithm>

#include "platform/Input.h"

namespace mh {

void UICanvas::Awake() {
    Init();
}

void UICanvas::Init() {
    m_ListUIPopup.clear();
    for (plat::Transform* child : transform()->children())
        if (UIPopup* p = child->gameObject()->GetComponent<UIPopup>()) {
            p->m_canvas = this;
            m_ListUIPopup.emplace_back(p);
        }
}

void UICanvas::Prune() {
    // Removes entries whose popup is gone, so that OnBack can use the last entry without a null
    // check.
    std::erase_if(m_ListPopupOpening, [](const plat::Ref<UIPopup>& r) { return !r; });
}

// The first popup with an id keeps its place, because try_emplace ignores later ones; the index
// thus agrees with the front-to-back search in GetPopup.
void UICanvas::Reindex() const {
    m_indexById.clear();
    for (size_t i = 0; i < m_ListUIPopup.size(); ++i)
        if (const auto& p = m_ListUIPopup[i])
            m_indexById.try_emplace(static_cast<int>(p->m_PopUpName), static_cast<int>(i));
    // Address and length mark which list was indexed. Replacing an entry in place changes neither,
    // so GetPopup also checks the entry it lands on.
    m_indexedData = m_ListUIPopup.data();
    m_indexedSize = m_ListUIPopup.size();
}

UIPopup* UICanvas::GetPopup(PopupName id) const {
    // m_indexedSize starts at the largest size_t, so the first call builds the index even for an
    // empty list with a null data pointer.
    if (m_indexedData != m_ListUIPopup.data() || m_indexedSize != m_ListUIPopup.size()) Reindex();
    if (const auto it = m_indexById.find(static_cast<int>(id)); it != m_indexById.end()) {
        const auto& p = m_ListUIPopup[static_cast<size_t>(it->second)];
        if (p && p->m_PopUpName == id) return p.get();
    }
    // Not where the index says (gone, or the list changed in place): the
    // list itself answers, and the index is made again from it.
    for (const auto& p : m_ListUIPopup)
        if (p && p->m_PopUpName == id) {
            Reindex();
            return p.get();
        }
    return nullptr;
}

bool UICanvas::IsOnStack(const UIPopup* p) const {
    return std::any_of(m_ListPopupOpening.begin(), m_ListPopupOpening.end(),
                       [p](const plat::Ref<UIPopup>& r) { return r.get() == p; });
}

void UICanvas::PushOnStack(UIPopup* p) {
    if (!p) return;
    // Removing first keeps the popup single and moves it up: pushing A onto A, B, C gives B, C, A.
    RemoveFromStack(p);
    m_ListPopupOpening.emplace_back(p);
}

void UICanvas::RemoveFromStack(UIPopup* p) {
    std::erase_if(m_ListPopupOpening,
                  [p](const plat::Ref<UIPopup>& r) { return !r || r.get() == p; });
}

std::vector<PopupName> UICanvas::OpenIds() const {
    std::vector<PopupName> out;
    for (const auto& p : m_ListPopupOpening)
        if (p) out.push_back(p->m_PopUpName);
    return out;
}

bool UICanvas::IsIdle() const {
    auto ids = OpenIds();
    // OpenIds leaves out popups that are gone, so a dead entry does not keep the canvas from being
    // idle.
    return ids.size() == 1 && ids[0] == kBasePopup;
}

void UICanvas::HideAllPopup(PopupName exception) {
    // Walks a copy, so a change to the registry while OnHide runs cannot invalidate the loop.
    for (const auto& ref : std::vector<plat::Ref<UIPopup>>(m_ListUIPopup)) {
        UIPopup* p = ref.get();
        if (!p) continue;
        const PopupName id = p->m_PopUpName;
        if (id == PopupName::PopupMainMenu || id == kBasePopup || id == PopupName::PopupLoanEvent ||
            id == PopupName::PopupSyncData || id == exception)
            continue;
        if (!p->gameObject()->activeSelf()) continue;
        RemoveFromStack(p);
        p->OnHide(false);
    }
}

bool UICanvas::CanBack(PopupName id) {
    switch (id) {
        case PopupName::PopupMainMenu:
        case PopupName::PopupResult:
        case PopupName::PopupIngame:
        case PopupName::PopupMessage:
        case PopupName::PopupWaiting:
        case PopupName::PopupPreplay:
        case PopupName::PopupPreresult:
        case PopupName::PopupHeart:
        case PopupName::PopupRateUs:
        case PopupName::PopupOpenChest:
        case PopupName::PopupDailyGift:
        case PopupName::PopupTutorialBoost:
        case PopupName::PopupTutorial:
        case PopupName::PopupLoanEvent:
        case PopupName::PopupSyncData:
        case PopupName::PopupRemoveAds:
        case PopupName::PopupBuyAssistant:
        case PopupName::PopupSaleOff:
        case PopupName::PopupCardOpen:
        case PopupName::PopupIEMachine:
        case PopupName::PopupIEEnded:
            return false;
        // An id not listed above may be closed by back, so a popup that must resist it has to be
        // added there.
        default:
            return true;
    }
}

void UICanvas::OnBack() {
    Prune();
    if (m_ListPopupOpening.empty()) return;
    UIPopup* top = m_ListPopupOpening.back().get();
    // If the top popup refuses, nothing below it is tried. The base popup is among the refused
    // ids, so back leaves it in place when it stands alone.
    if (!CanBack(top->m_PopUpName)) return;
    // A room's popup and a lock's offer close through their button, which
    // flies the camera back to the overview.
    if ((top->m_PopUpName == PopupName::PopupUpgradeRoom ||
         top->m_PopUpName == PopupName::PopupUnlockRoom) &&
        top->m_btnClose)
        top->m_btnClose->Click();
    // The close button may have closed it already.
    if (top->gameObject()->activeSelf()) top->OnHide(false);
}

void UICanvas::Update() {
    if (plat::Input::GetKeyUp(plat::KeyCode::Escape)) OnBack();
}

}  // namespace mh
