/*
 * Handles one upgradable object of a room: its price, its purchase, its look at each level and the
 * preview shown while a popup has it selected. m_CurLevel drives everything: it picks the price,
 * the mesh, the icon and the group of scene objects, and m_StyleUpgrade decides which of these
 * apply. At GameAppear the stored level is read and StartSetup puts the scene in that state
 * without animation, filling the lists that the later animations and previews read. Upgrade then
 * takes the money, tells the room, raises the level, animates the change and stores the level.
 * Previews run as routines that move the camera, show ghosts or blink parts, and most of them wait
 * until the popup moves on before they tidy up.
 */
#include "rooms/UpgradeObject.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/EnumUtil.h"
#include "core/EventManager.h"
#include "core/SaveIO.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "rooms/EffecUpgrade.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomPopups.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::GameObject;
using plat::Vec3;

// Gives the size as a signed int, because the indexes compared with it, such as m_CurLevel - 2,
// can be negative; against an unsigned size, -1 would turn into a huge number.
int Count(const auto& list) {
    return static_cast<int>(list.size());
}

// Compares by identity, so an object listed in two entries is recognised as the same one.
// RevealEntry relies on this to keep shared objects on screen.
bool Contains(const InforObjectInLevel& entry, const GameObject* obj) {
    for (const auto& o : entry.m_ListObjectLevel)
        if (o.get() == obj) return true;
    return false;
}

}  // namespace

// ---- price and state --------------------------------------------------------------------------

BigNumber UpgradeObject::GetPrice() {
    // The table is indexed by the current level, so entry L is the cost of going from L to L + 1.
    // An object at level 1 pays m_BPrice[1], and at or past the end of the table the price is
    // zero.
    const int L = m_CurLevel;
    if (L < 0 || L >= Count(m_BPrice)) return BigNumber(0, 0);
    m_BPrice[L].FixNumber();
    float research = TechnologyControl::GetValueTech(RESEARCH_NAME::Decrease_PriceUpgrade) + 1.0f;
    Room* room = m_Room.get();
    double card = room ? room->GetCardStat(CARD_ABILITY::COST_REDUCED) : 0.0;
    BigNumber price = m_BPrice[L];
    // Both reductions add up in one divisor instead of being subtracted: research 0.25 and card
    // 0.25 give price / 1.5, about 67 per cent of the table price. With neither, the divisor is 1.
    price.Times(1.0 / (card + static_cast<double>(research)));
    return price;
}

bool UpgradeObject::IsUpgadeFull() const {
    // With five prices the last purchase is made at level 4, using m_BPrice[4], and level 5 is
    // full. An object without prices is always full.
    return m_CurLevel >= Count(m_BPrice);
}

// A full object has price zero, so this answer alone does not mean that something is left to buy;
// Upgrade tests IsUpgadeFull first.
bool UpgradeObject::IsCanBuy() {
    return RoomRecords::Get().TotalMoney().IsBiggerThan(GetPrice());
}

bool UpgradeObject::AreApproximatelyEqual(plat::Color a, plat::Color b, float tolerance) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < tolerance;
}

// Finds the room on the direct parent first, then further up the hierarchy, and keeps it in
// m_Room. Methods that read m_Room directly do no search and must cope with null.
Room* UpgradeObject::OwnRoom() {
    if (!m_Room) {
        plat::Transform* parent = transform()->parent();
        if (parent) m_Room = parent->gameObject()->GetComponent<Room>();
        if (!m_Room && parent) m_Room = GetComponentInParent<Room>();
    }
    return m_Room.get();
}

// ---- purchase ---------------------------------------------------------------------------------

void UpgradeObject::Upgrade() {
    // The popup's button is enabled only for an affordable object that is
    // not full; any other caller must not buy past the top or for nothing.
    if (IsUpgadeFull() || !IsCanBuy()) return;
    // Taken before the level rises, since afterwards GetPrice would answer with the cost of the
    // following level. The sum is booked as a negative amount.
    BigNumber price = GetPrice();
    price.number = -price.number;
    RoomRecords::Get().SaveMoney(price, TypeEarning::UseMoney);
    // The room is given the level before the purchase, while OnUpgrade below works with the one
    // after it: going from 3 to 4, the room receives 3 and the visuals use 4. Moving the increment
    // would shift one of them by a level.
    if (Room* room = OwnRoom()) room->OnUpgrade(m_UpgradeName, m_CurLevel, this);
    ++m_CurLevel;
    OnUpgrade();
    EventManager::TriggerEvent(GameEvents::UpgradeDone);
    // Stored after UpgradeDone has been raised, so listeners of that event see the new m_CurLevel
    // but not yet the new record. UpdateTaskComplete comes after the record is written.
    RoomRecords::Get().SetUpgradeObjectLevel(m_UpgradeName, m_id, RoomRecords::World(), m_CurLevel);
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

// ---- load -------------------------------------------------------------------------------------

void UpgradeObject::Awake() {
    // At creation rather than at the first frame: the world may be shown in
    // the frame it was built in.
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
}

void UpgradeObject::GameAppear() {
    StartCoroutine(coAppear());
}

plat::Routine UpgradeObject::coAppear() {
    // Lets the other GameAppear listeners finish their work in this frame before the level is read
    // and the room is set up.
    co_await plat::EndOfFrame();
    int level = RoomRecords::Get().GetUpgradeObjectLevel(m_UpgradeName, m_id, RoomRecords::World(),
                                                         m_StartLevel);
    // Levels start at 1 (the loader has logged one below); a level past the
    // table is no level play reaches, so it is refused to the start level
    // rather than taken as a full object.
    const int top =
        m_BPrice.empty() ? std::numeric_limits<int>::max() : std::max(1, Count(m_BPrice));
    // With five prices and a start level of 1, a stored 4 is kept, a stored 7 is refused, and a
    // stored 0 takes the start level without going through RefuseStored. An object without prices
    // has no upper limit to check against.
    m_CurLevel = level >= 1 ? SaveIO::RefuseStored("level of " + EnumUtil::ToString(m_UpgradeName) +
                                                       " " + std::to_string(m_id),
                                                   level, m_StartLevel, 1, top)
                            : m_StartLevel;
    StartSetup();
    Room* room = OwnRoom();
    // The object's own look is restored in any case, but the room gets the level's effect only
    // when it is open.
    if (room && room->m_isOpen) room->StartSetup(m_UpgradeName, m_CurLevel, this);
}

// Fills m_ListMeshChange and m_startScale in step, so one index serves both. Models without a mesh
// filter are skipped, so that index need not match m_ListObjectUpgradeModel. The scales must be
// read before StartSetup shrinks unbought models to zero, because the purchase animations grow
// back to them.
void UpgradeObject::CollectModels() {
    m_ListMeshChange.clear();
    m_startScale.clear();
    for (const auto& model : m_ListObjectUpgradeModel) {
        GameObject* m = model.get();
        if (!m) continue;
        auto* filter = m->GetComponent<MeshFilter>();
        if (!filter) continue;
        m_ListMeshChange.push_back(filter);
        m_startScale.push_back(m->transform()->localScale());
        if (auto* fx = m->GetComponent<EffecUpgrade>()) m_listFxUpgarge.push_back(fx);
    }
}

void UpgradeObject::SetMeshes(int level) {
    // Level 1 uses mesh 0. A level without a mesh of its own leaves the current meshes in place.
    int i = level - 1;
    if (i < 0 || i >= Count(m_listMeshLevel)) return;
    for (const auto& f : m_ListMeshChange)
        if (MeshFilter* filter = f.get()) filter->mesh = m_listMeshLevel[i];
}

// Hides everything before showing entry k, because an object may belong to several entries; doing
// both in one pass could hide a shared object again. With k out of range everything stays hidden.
void UpgradeObject::ShowOnlyEntry(int k) {
    for (const auto& entry : m_listObjectInLevel)
        for (const auto& o : entry.m_ListObjectLevel)
            if (GameObject* obj = o.get()) obj->SetActive(false);
    if (k < 0 || k >= Count(m_listObjectInLevel)) return;
    for (const auto& o : m_listObjectInLevel[k].m_ListObjectLevel)
        if (GameObject* obj = o.get()) obj->SetActive(true);
}

void UpgradeObject::HideGhosts() {
    for (const auto& g : m_listObjStartAdd)
        if (EffecUpgrade* ghost = g.get()) ghost->gameObject()->SetActive(false);
}

// Puts the scene in the state of m_CurLevel at once, with no tweens, and rebuilds the list of
// parts that BlinkParts plays. Each style must agree with its purchase routine on which entry
// belongs to which level.
void UpgradeObject::StartSetup() {
    m_listFxUpgarge.clear();
    HideGhosts();
    const int L = m_CurLevel;
    const int entries = Count(m_listObjectInLevel);
    switch (m_StyleUpgrade) {
        case STYLE_UPGRADE::ADD:
            for (int i = 0; i < entries; ++i)
                for (const auto& o : m_listObjectInLevel[i].m_ListObjectLevel)
                    if (GameObject* obj = o.get()) {
                        // Level 1 shows no entry and level 3 shows entries 0 and 1. CoAddObject
                        // matches this by revealing entry level - 2.
                        obj->SetActive(i < L - 1);
                        if (auto* fx = obj->GetComponent<EffecUpgrade>())
                            m_listFxUpgarge.push_back(fx);
                    }
            break;
        case STYLE_UPGRADE::CHANGE_MODEL:
            CollectModels();
            SetMeshes(L);
            break;
        case STYLE_UPGRADE::POWER_UP:
            break;
        case STYLE_UPGRADE::ADD_AND_CHANGE_MODEL:
            CollectModels();
            if (L - 1 >= 0 && L - 1 < Count(m_listMeshLevel)) {
                SetMeshes(L);
                // Below level 2 the model is not bought yet. It is hidden by scale and stays
                // active, so its position and rotation can still guide the ghosts.
                if (L < 2)
                    for (const auto& f : m_ListMeshChange)
                        if (MeshFilter* filter = f.get())
                            filter->transform()->SetLocalScale(Vec3::zero());
            }
            break;
        case STYLE_UPGRADE::ADD_AND_CHANGE_OBJECT:
        case STYLE_UPGRADE::CHANGE_OBJECT: {
            bool firstOnly = m_StyleUpgrade == STYLE_UPGRADE::ADD_AND_CHANGE_OBJECT;
            for (const auto& entry : m_listObjectInLevel) {
                const auto& objs = entry.m_ListObjectLevel;
                // ADD_AND_CHANGE_OBJECT takes the blink effect from the first object of each entry
                // only, while CHANGE_OBJECT takes it from all of them.
                if (objs.empty() || (firstOnly && !objs[0])) continue;
                for (const auto& o : objs) {
                    if (GameObject* obj = o.get())
                        if (auto* fx = obj->GetComponent<EffecUpgrade>())
                            m_listFxUpgarge.push_back(fx);
                    if (firstOnly) break;
                }
            }
            // Level 1 shows entry 0, and levels beyond the list keep the last one: with three
            // entries, level 5 shows entry 2. Without entries the index is -1 and nothing is
            // shown.
            ShowOnlyEntry(std::min(L - 1, entries - 1));
            break;
        }
    }
}

// ---- purchase visuals -------------------------------------------------------------------------

void UpgradeObject::SpawnFx(const Vec3& at) {
    plat::ObjectPool::Spawn("FxUpgrade", at, plat::Quat::identity());
}

// Remembers the object's scale, sets it to zero and tweens back up to it. With zeroAsOne, an
// object already at zero grows to one; otherwise its target would be zero and it would stay
// invisible.
void UpgradeObject::Grow(GameObject* obj, float delay, bool zeroAsOne) {
    Vec3 scale = obj->transform()->localScale();
    if (zeroAsOne && scale == Vec3::zero()) scale = Vec3::one();
    obj->transform()->SetLocalScale(Vec3::zero());
    plat::Tweens::Scale(obj->transform(), scale, 0.75f)
        .SetDelay(delay)
        .SetEase(plat::Ease::InOutElastic);
}

// Starts the animation for the level just reached; m_CurLevel must already be raised. Styles whose
// preview waits on the popup stop the running routines first, so that an old preview does not
// linger beside the new one.
void UpgradeObject::OnUpgrade() {
    HideGhosts();
    switch (m_StyleUpgrade) {
        case STYLE_UPGRADE::ADD:
            StopAllCoroutines();
            StartCoroutine(CoAddObject());
            break;
        case STYLE_UPGRADE::CHANGE_MODEL:
            // Nothing is stopped here, because this style's preview does not wait on the popup,
            // and no new preview follows the purchase.
            StartCoroutine(CoChangeModel());
            break;
        case STYLE_UPGRADE::POWER_UP:
            break;
        case STYLE_UPGRADE::ADD_AND_CHANGE_MODEL:
            StopAllCoroutines();
            StartCoroutine(CoAddChangeModel());
            StartCoroutine(CoPlayEffect());
            break;
        case STYLE_UPGRADE::ADD_AND_CHANGE_OBJECT:
            StopAllCoroutines();
            StartCoroutine(CoAddChangeObject());
            StartCoroutine(CoPlayEffect());
            break;
        case STYLE_UPGRADE::CHANGE_OBJECT:
            StopAllCoroutines();
            StartCoroutine(CoChangeObject());
            break;
    }
}

plat::Routine UpgradeObject::CoAddObject() {
    // Level 2 reveals entry 0, the one CoPreviewAdd announced at level 1 with level - 1. When
    // there is no such entry, the routine ends without a new preview.
    const int k = m_CurLevel - 2;
    if (k < 0 || k >= Count(m_listObjectInLevel)) co_return;
    for (const auto& o : m_listObjectInLevel[k].m_ListObjectLevel) {
        GameObject* obj = o.get();
        if (!obj) continue;
        SpawnFx(obj->transform()->position());
        obj->SetActive(true);
        Grow(obj, 0, false);
    }
    co_await plat::WaitForSeconds(0.25f);
    // The level has already risen, so this preview shows the next entry on offer, or the whole set
    // when none is left.
    StartCoroutine(CoPlayEffect());
}

// Shrinks the models in 0.25 s, swaps the mesh when they have vanished, and lets them grow again
// from about 0.5 s to 1.25 s. The wait below must match the shrink time, or the swap becomes
// visible.
plat::Routine UpgradeObject::CoChangeModel() {
    for (int i = 0; i < Count(m_ListMeshChange); ++i) {
        MeshFilter* filter = m_ListMeshChange[i].get();
        if (!filter || !filter->gameObject()->activeInHierarchy()) continue;
        SpawnFx(filter->transform()->position() + Vec3::up());
        Vec3 start = i < Count(m_startScale) ? m_startScale[i] : Vec3::one();
        plat::Transform* t = filter->transform();
        // Down, then back up after a pause (a tween on a transform that is
        // gone ends without its callback).
        plat::Tweens::Scale(t, Vec3::zero(), 0.25f).OnComplete([t, start] {
            plat::Tweens::Scale(t, start, 0.75f).SetDelay(0.25f).SetEase(plat::Ease::InOutBack);
        });
    }
    co_await plat::WaitForSeconds(0.25f);
    SetMeshes(m_CurLevel);
}

// Hides the models at once instead of shrinking them, since at the first purchase they are at
// scale zero anyway. The mesh is swapped during the tween's 0.25 s delay. The target is
// m_startScale because the current scale may be zero.
plat::Routine UpgradeObject::CoAddChangeModel() {
    for (int i = 0; i < Count(m_ListMeshChange); ++i) {
        MeshFilter* filter = m_ListMeshChange[i].get();
        if (!filter) continue;
        SpawnFx(filter->transform()->position() + Vec3::up());
        filter->transform()->SetLocalScale(Vec3::zero());
        Vec3 start = i < Count(m_startScale) ? m_startScale[i] : Vec3::one();
        plat::Tweens::Scale(filter->transform(), start, 0.75f)
            .SetDelay(0.25f)
            .SetEase(plat::Ease::InOutBack);
    }
    co_await plat::WaitForSeconds(0.25f);
    SetMeshes(m_CurLevel);
}

// Moves the scene from entry k - 1 to entry k; the caller must have checked that k is in range.
// With {A, B} followed by {B, C}, A is hidden, B stays as it is because it is already active, and
// only C gets the effect and grows.
plat::Routine UpgradeObject::RevealEntry(int k, bool fxAbove, float delay, bool zeroAsOne) {
    if (k >= 1)
        for (const auto& o : m_listObjectInLevel[k - 1].m_ListObjectLevel)
            if (GameObject* obj = o.get(); obj && !Contains(m_listObjectInLevel[k], obj))
                obj->SetActive(false);
    co_await plat::EndOfFrame();
    for (const auto& o : m_listObjectInLevel[k].m_ListObjectLevel) {
        GameObject* obj = o.get();
        if (!obj || obj->activeSelf()) continue;
        SpawnFx(obj->transform()->position() + (fxAbove ? Vec3::up() : Vec3::zero()));
        obj->SetActive(true);
        Grow(obj, delay, zeroAsOne);
    }
}

plat::Routine UpgradeObject::CoAddChangeObject() {
    // Level 2 reveals entry 1. Past the end, the last entry is used as in StartSetup; its objects
    // are normally active already, so nothing is animated.
    const int k = std::min(m_CurLevel - 1, Count(m_listObjectInLevel) - 1);
    if (k >= 0) co_await RevealEntry(k, false, 0.25f, false);
}

plat::Routine UpgradeObject::CoChangeObject() {
    const int k = m_CurLevel - 1;
    // Beyond the last entry there is nothing to reveal, but the preview below still starts.
    if (k >= 0 && k < Count(m_listObjectInLevel)) co_await RevealEntry(k, true, 0, true);
    co_await plat::WaitForSeconds(0.1f);
    StartCoroutine(CoPlayEffect());
}

// ---- preview ----------------------------------------------------------------------------------

void UpgradeObject::LookAtObject() {
    StartCoroutine(CoPlayEffect());
}

bool UpgradeObject::PopupShowsThis() const {
    IRoomPopup* popup = IRoomPopup::Find();
    // Without a popup the answer is false, which ends the waits of the previews.
    return popup && popup->IsShowingObject(this);
}

void UpgradeObject::LookAt(const Vec3& p, bool far) {
    Room* room = m_Room.get();
    RoomCamera::Look(p, RoomCamera::Zoom(far ? 1 : 0), room ? room->m_offsetZ : 0);
}

void UpgradeObject::BlinkParts() {
    // Parts that are inactive are skipped, so objects of entries not on show do not blink.
    for (const auto& f : m_listFxUpgarge)
        if (EffecUpgrade* fx = f.get(); fx && fx->isActiveAndEnabled()) fx->Play(this);
}

// Averages the positions of the objects that still exist: z values 2 and 6 give 4. With none, the
// division is skipped and the starting sum is returned.
Vec3 UpgradeObject::CentreOfEntry(int k) const {
    Vec3 sum;
    int n = 0;
    if (k >= 0 && k < Count(m_listObjectInLevel))
        for (const auto& o : m_listObjectInLevel[k].m_ListObjectLevel)
            if (const GameObject* obj = o.get()) {
                sum += obj->transform()->position();
                ++n;
            }
    return n ? sum / static_cast<float>(n) : sum;
}

Vec3 UpgradeObject::CentreOfMeshes() const {
    Vec3 sum;
    int n = 0;
    for (const auto& f : m_ListMeshChange)
        if (const MeshFilter* filter = f.get()) {
            sum += filter->transform()->position();
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

plat::Routine UpgradeObject::CoPlayEffect() {
    // RevealEntry shows its objects at the end of the frame. Waiting for the next frame lets
    // BlinkParts find them active after a purchase.
    co_await plat::NextFrame();
    plat::Routine preview = PreviewOfStyle();
    co_await preview;
}

plat::Routine UpgradeObject::PreviewOfStyle() {
    switch (m_StyleUpgrade) {
        case STYLE_UPGRADE::ADD:
            return CoPreviewAdd();
        case STYLE_UPGRADE::CHANGE_MODEL:
            return CoPreviewChangeModel();
        case STYLE_UPGRADE::POWER_UP:
            return {};  // nothing visible
        case STYLE_UPGRADE::ADD_AND_CHANGE_MODEL:
            return CoPreviewAddChangeModel();
        case STYLE_UPGRADE::ADD_AND_CHANGE_OBJECT:
            return CoPreviewAddChangeObject();
        case STYLE_UPGRADE::CHANGE_OBJECT:
            return CoPreviewChangeObject();
    }
    return {};
}

// Shows a ghost, lets the caller place it, and plays its effect at the end of the frame. The state
// is tested again after the wait because the ghost may have been hidden meanwhile. An empty
// placeShown is allowed.
plat::Routine UpgradeObject::ShowGhost(EffecUpgrade* ghost, std::function<void()> placeShown) {
    ghost->gameObject()->SetActive(true);
    if (placeShown) placeShown();
    co_await plat::EndOfFrame();
    if (ghost->isActiveAndEnabled()) ghost->Play(this);
}

// Holds a preview until the popup closes or turns to another object.
plat::WaitUntil UpgradeObject::WhilePopupShowsThis() {
    return plat::WaitWhile([this] { return PopupShowsThis(); });
}

plat::Routine UpgradeObject::CoPreviewAdd() {
    const int k = m_CurLevel - 1;  // the entry the next purchase reveals
    const int entries = Count(m_listObjectInLevel);
    const int ghosts = Count(m_listObjStartAdd);
    if (k >= 0 && k < entries) {
        const auto& objs = m_listObjectInLevel[k].m_ListObjectLevel;
        for (const auto& o : objs) {
            GameObject* obj = o.get();
            if (!obj || ghosts == 0) continue;
            // Ghost k serves entry k when there is one, otherwise ghost 0 does: with three ghosts,
            // entry 2 uses ghost 2 and entry 3 uses ghost 0.
            EffecUpgrade* ghost = m_listObjStartAdd[k >= 1 && k < ghosts ? k : 0].get();
            if (!ghost) continue;
            plat::Transform* g = ghost->transform();
            g->SetPosition(obj->transform()->position());
            g->SetRotation(obj->transform()->rotation());
            g->SetLocalScale(obj->transform()->localScale());
            plat::Routine show = ShowGhost(ghost);
            co_await show;
        }
        if (!objs.empty())
            if (GameObject* last = objs.back().get()) {
                Vec3 p = last->transform()->position();
                if (m_UpgradeName == UPGRADE_NAME::Cruise_Rooms) p.z += 10;
                LookAt(p, m_CheckViewRoom);
            }
    } else if (entries > 0) {
        const auto& lastEntry = m_listObjectInLevel.back().m_ListObjectLevel;
        if (!lastEntry.empty())
            if (GameObject* first = lastEntry.front().get())
                LookAt(first->transform()->position(), false);
        Vec3 sum;
        int n = 0;
        for (const auto& entry : m_listObjectInLevel)
            for (const auto& o : entry.m_ListObjectLevel)
                if (GameObject* obj = o.get()) {
                    sum += obj->transform()->position();
                    ++n;
                }
        if (n) LookAt(sum / static_cast<float>(n), true);
        BlinkParts();
    }
    plat::WaitUntil popupMovedOn = WhilePopupShowsThis();
    co_await popupMovedOn;
    HideGhosts();
}

plat::Routine UpgradeObject::CoPreviewChangeModel() {
    const int meshes = Count(m_ListMeshChange);
    // The camera takes the whole room when asked to, the first model from near for one or two
    // meshes, and the centre of them all from afar for three or more.
    if (m_CheckViewRoom) {
        if (Room* room = m_Room.get()) LookAt(room->transform()->position(), true);
    } else if (meshes > 0 && meshes < 3) {
        if (MeshFilter* first = m_ListMeshChange[0].get())
            LookAt(first->transform()->position(), false);
    } else if (meshes >= 3) {
        LookAt(CentreOfMeshes(), true);
    }
    BlinkParts();
    co_return;  // a routine like the others, with no wait
}

plat::Routine UpgradeObject::CoPreviewAddChangeModel() {
    const int L = m_CurLevel;
    const int ghosts = Count(m_listObjStartAdd);
    const int meshes = Count(m_ListMeshChange);
    if (meshes >= 3) {
        LookAt(CentreOfMeshes(), true);
        if (L >= 2)
            for (const auto& f : m_ListMeshChange)
                if (MeshFilter* filter = f.get()) filter->transform()->SetLocalScale(Vec3::one());
    } else if (!m_ListObjectUpgradeModel.empty()) {
        if (GameObject* first = m_ListObjectUpgradeModel[0].get())
            LookAt(first->transform()->position(), m_CheckViewRoom);
    }
    // At level 1 the models are at scale zero, so ghosts stand in for them.
    if (L <= 1 && ghosts > 0) {
        GameObject* model0 =
            m_ListObjectUpgradeModel.empty() ? nullptr : m_ListObjectUpgradeModel[0].get();
        for (int i = 0; i < ghosts; ++i) {
            EffecUpgrade* ghost = m_listObjStartAdd[i].get();
            if (!ghost) continue;
            // This style places its ghosts once they are shown: on their
            // model, turned as the first model.
            plat::Routine show = ShowGhost(ghost, [this, ghost, i, model0] {
                if (i < Count(m_ListObjectUpgradeModel))
                    if (GameObject* model = m_ListObjectUpgradeModel[i].get())
                        ghost->transform()->SetPosition(model->transform()->position());
                if (model0)
                    ghost->transform()->SetLocalRotation(model0->transform()->localRotation());
            });
            co_await show;
        }
    }
    BlinkParts();
    plat::WaitUntil popupMovedOn = WhilePopupShowsThis();
    co_await popupMovedOn;
    for (int i = 0; i < Count(m_ListMeshChange); ++i) {
        // Reads m_CurLevel again instead of the L from before the wait, so a level reached in the
        // meantime counts and a bought model is not shrunk.
        if (MeshFilter* filter = m_ListMeshChange[i].get(); filter && m_CurLevel < 2)
            filter->transform()->SetLocalScale(Vec3::zero());
        if (i < ghosts)
            if (EffecUpgrade* ghost = m_listObjStartAdd[i].get())
                ghost->gameObject()->SetActive(false);
    }
}

plat::Routine UpgradeObject::CoPreviewAddChangeObject() {
    const int L = m_CurLevel;
    // Level 1 looks at entry 1, the one the first purchase brings. From level 2 on it is the entry
    // now shown: level 2 gives 1, level 3 gives 2.
    const int k = L - 1 == 0 ? 1 : L - 1;
    const int entries = Count(m_listObjectInLevel);
    const int ghosts = Count(m_listObjStartAdd);
    if (k >= 0 && k < entries) LookAt(CentreOfEntry(k), m_CheckViewRoom);
    if (L <= 1 && ghosts > 0 && k >= 0 && k < entries) {
        const auto& objs = m_listObjectInLevel[k].m_ListObjectLevel;
        GameObject* first = objs.empty() ? nullptr : objs[0].get();
        for (const auto& g : m_listObjStartAdd) {
            EffecUpgrade* ghost = g.get();
            if (!ghost) continue;
            // The ghosts take the place of the entry's first object, whose transform can be read
            // although the object itself is still hidden.
            if (first) {
                ghost->transform()->SetPosition(first->transform()->position());
                ghost->transform()->SetRotation(first->transform()->rotation());
            }
            plat::Routine show = ShowGhost(ghost);
            co_await show;
        }
    }
    BlinkParts();
    plat::WaitUntil popupMovedOn = WhilePopupShowsThis();
    co_await popupMovedOn;
    if (L <= 1) HideGhosts();
}

plat::Routine UpgradeObject::CoPreviewChangeObject() {
    // Looks at the entry now shown, not the next one, because this style has no ghosts to stand
    // for it.
    const int k = m_CurLevel - 1;
    if (k >= 0 && k < Count(m_listObjectInLevel)) LookAt(CentreOfEntry(k), true);
    BlinkParts();
    plat::WaitUntil popupMovedOn = WhilePopupShowsThis();
    co_await popupMovedOn;
}

// ---- popup helpers ----------------------------------------------------------------------------

void UpgradeObject::SetSpriteIcon(plat::Image* image) {
    if (!image) return;
    // Switched on again each time, since a previous call may have hidden the image for want of an
    // icon.
    image->gameObject()->SetActive(true);
    int i = std::max(m_CurLevel - 1, 0);
    // Levels past the list keep the last sprite: with three sprites, level 5 gives index 4, cut to
    // 2. An empty list falls through to the single icon.
    if (!m_listSpIcon.empty() && i >= Count(m_listSpIcon)) i = Count(m_listSpIcon) - 1;
    if (i < Count(m_listSpIcon)) {
        image->sprite = m_listSpIcon[i];
    } else if (!m_iconUpgrade.empty()) {
        image->sprite = m_iconUpgrade;
    } else {
        image->gameObject()->SetActive(false);
    }
    image->color = plat::Color::white();
    // The tint applies only to the single icon or the first sprite of the list; later sprites keep
    // their own colours.
    if (!AreApproximatelyEqual(m_colorIcon, plat::Color::white(), 0.00001f) &&
        (m_listSpIcon.empty() || i == 0))
        image->color = m_colorIcon;
}

void UpgradeObject::OnAutoOpen() {
    if (UIManager* ui = UIManager::Instance()) ui->HideAll(PopupName::PopupMainMenu);
    // The room must be selected first, because TestSelect acts only on a popup that is already
    // showing.
    SelectRoom(OwnRoom());
    StartCoroutine(TestSelect());
}

plat::Routine UpgradeObject::TestSelect() {
    co_await plat::EndOfFrame();
    int index = 0;
    if (Room* room = m_Room.get()) {
        auto& list = room->m_ArrObjUpgrade;
        auto it = std::find(list.begin(), list.end(), this);
        // The position in the room's m_ArrObjUpgrade is what the popup is asked to select, so
        // reordering that list changes the selection. An object not found there falls back to the
        // first.
        if (it != list.end()) index = static_cast<int>(it - list.begin());
    }
    co_await plat::EndOfFrame();
    if (IRoomPopup* popup = IRoomPopup::Find(); popup && popup->IsShowing())
        popup->OnClickSelect(index, true);
}

}  // namespace mh
