/*
 * Turns a text script into a list of input steps sorted by frame, and describes the running game
 * as one JSON text. ParseInputScript works on its text alone and expands gestures such as a tap or
 * drag into single pointer events. DescribeGameState gathers its answer from the game's managers,
 * popups and main camera, with BackOfficeState, RoomRects, LockPoints, OnView and ChristmasNight
 * supplying parts of it. Those objects may be absent, depending on the scene, so each lookup is
 * tested first, and its keys are then left out or given a neutral value. Positions are turned from
 * the camera's bottom-left origin to a top-left one.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AdStandIn.h"
#include "characters/AIAppraiser.h"
#include "characters/AIIntern.h"
#include "characters/AISecurity.h"
#include "characters/AIThief.h"
#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "events/ChristmasEvent.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/WorldDisplay.h"
#include "popups/EventScreens.h"
#include "popups/PopupSetting.h"
#include "popups/PopupSyncData.h"
#include "popups/PopupTechnology.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/InternControl.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/SecurityControl.h"
#include "rooms/TechnologyControl.h"
#include "rooms/VaultControl.h"
#include "ui/CameraHandler.h"
#include "ui/PlayScene.h"
#include "ui/UICanvas.h"
#include "ui/UIPopup.h"

namespace app {
namespace {

// Frames between press and release, for taps and keys alike.
constexpr int kTapFrames = 3;

/// What the back office is doing: interns at work and carrying, appraisers
/// at work, items on the piles, safe boxes rented.
nlohmann::ordered_json BackOfficeState() {
    // A control that is not found leaves its counts at 0, so these five keys are present in every
    // scene.
    nlohmann::ordered_json j;
    int interns = 0, carrying = 0;
    if (mh::InternControl* c = mh::InternControl::Find()) {
        // This is a copy of the list, so the manager's avatar can be counted along with the
        // interns without being added to the control's own list.
        std::vector<mh::AIIntern*> all = c->m_listIntern;
        if (mh::AIIntern* avatar = c->ManagerIntern()) all.push_back(avatar);
        for (const mh::AIIntern* i : all) {
            if (!i || !i->isActiveAndEnabled()) continue;
            ++interns;
            // The flag is added as a number: an intern on the way with an item counts 1, another
            // 0.
            carrying += i->m_movingToAppraisal;
        }
    }
    j["interns"] = interns;
    j["carrying"] = carrying;
    int appraisers = 0, piles = 0;
    // The casts give both controls one common pointer type, which the braced list needs; a null
    // pointer stays null through the cast and is skipped below.
    for (mh::AppraisalControl* c :
         {static_cast<mh::AppraisalControl*>(mh::FileAssessmentControl::Find()),
          static_cast<mh::AppraisalControl*>(mh::ObjectEvaluationControl::Find())}) {
        if (!c) continue;
        piles += static_cast<int>(c->m_listObjStuff.size());
        // The whole && chain yields 0 or 1, so an appraiser counts when present, active and
        // holding an item. One who is merely idle does not.
        for (const mh::AIAppraiser* a : c->m_listAppraiser)
            appraisers += a && a->isActiveAndEnabled() && a->m_curObjStuff;
    }
    j["appraisersWorking"] = appraisers;
    j["onPiles"] = piles;
    int rented = 0;
    if (mh::VaultControl* v = mh::VaultControl::Find())
        for (const mh::SafeBox* b : v->m_listSafeBox) rented += b && !b->m_isEmpty;
    j["boxesRented"] = rented;
    return j;
}
// Used when a drag line gives no frame count of its own.
constexpr int kDragFrames = 10;

// Accepts a word only if the number takes up all of it: "12.5" passes, "12px" fails because
// parsing stops at the p, and "+5" fails because from_chars takes no leading plus. An empty word
// fails as well.
bool Number(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Reads one command per line, written as a frame number, a command and its arguments. The first
// bad line ends the parse: error gets the line number and reason, and nothing of the steps read so
// far is returned. An empty script is valid and gives an empty list.
std::optional<std::vector<InputStep>> ParseInputScript(std::string_view text, std::string& error) {
    using K = InputStep::Kind;
    std::vector<InputStep> steps;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut off before the line is split, so a # also ends the text of a type
        // command or a file name.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment-only lines are skipped, but they have been counted, so error messages
        // match the lines of the script.
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "input line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        float f = 0;
        // The round trip through int refuses fractions: 30 and 30.0 pass, 30.5 becomes 30 and no
        // longer matches.
        if (!Number(w[0], f) || f < 0 || f != static_cast<float>(static_cast<int>(f)))
            return fail("starts with a frame number, not '" + w[0] + "'");
        const int frame = static_cast<int>(f);
        std::vector<float> n;
        // Arguments start at index 2, after the frame number and the command.
        for (size_t i = 2; i < w.size(); ++i) {
            float v = 0;
            if (!Number(w[i], v)) {
                // These three commands take words, so the first word that is no number just ends
                // the collecting; their branches below read w or the line instead of n. For the
                // other commands it is an error.
                if (w.size() > 1 && (w[1] == "shot" || w[1] == "key" || w[1] == "type")) break;
                return fail("'" + w[i] + "' is not a number");
            }
            n.push_back(v);
        }
        // A line with nothing but a frame number leaves this empty, matches no command and ends in
        // the usage message below.
        const std::string& what = w.size() > 1 ? w[1] : std::string();
        // For example, "10 tap 200 300" presses at frame 10 and releases at frame 13, both at
        // (200, 300).
        if (what == "tap" && n.size() == 2) {
            steps.push_back({frame, K::Down, n[0], n[1], {}});
            steps.push_back({frame + kTapFrames, K::Up, n[0], n[1], {}});
        } else if (what == "drag" && (n.size() == 4 || n.size() == 5)) {
            // A fifth number sets the count of moves, cut to a whole number and raised to at least
            // 1, which also keeps the division below from dividing by zero.
            const int frames = n.size() == 5 ? std::max(1, static_cast<int>(n[4])) : kDragFrames;
            steps.push_back({frame, K::Down, n[0], n[1], {}});
            // Counting from 1 to frames makes the last t exactly 1, so the pointer reaches the end
            // point before it is released. For "0 drag 0 0 100 0 4" the moves come at frames 1 to
            // 4 with x at 25, 50, 75 and 100, and the release at frame 5.
            for (int i = 1; i <= frames; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                steps.push_back(
                    {frame + i, K::Move, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t, {}});
            }
            steps.push_back({frame + frames + 1, K::Up, n[2], n[3], {}});
        } else if (what == "wheel" && n.size() == 1) {
            // The wheel amount travels in the y slot of the step, with x left at 0.
            steps.push_back({frame, K::Wheel, 0, n[0], {}});
        } else if (what == "key" && w.size() == 3 &&
                   (w[2] == "escape" || w[2] == "backspace" || w[2] == "return")) {
            // The key name goes in the step's text; the condition above limits it to the three
            // names listed there.
            steps.push_back({frame, K::KeyDown, 0, 0, w[2]});
            steps.push_back({frame + kTapFrames, K::KeyUp, 0, 0, w[2]});
        } else if (what == "type" && w.size() >= 3) {
            // The text is the rest of the line as written, spaces inside it kept.
            const size_t at = line.find("type") + 4;
            // The first "type" in the line is the command itself, since what stands before it has
            // parsed as a number. The + 1 passes over one separator, so "5 type Ann B" gives "Ann
            // B", and a second space after the command would be kept as text. Having at least
            // three words guarantees there is something left to take.
            std::string text = line.substr(at + 1);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
            steps.push_back({frame, K::Text, 0, 0, text});
        } else if (what == "state" && w.size() == 2) {
            steps.push_back({frame, K::State, 0, 0, {}});
        } else if (what == "shot" && w.size() == 3) {
            // The file name is a single word; one with a space makes the word count wrong and is
            // refused.
            steps.push_back({frame, K::Shot, 0, 0, w[2]});
        } else {
            return fail(
                "expected tap X Y, drag X1 Y1 X2 Y2 [N], wheel DY, key escape|backspace|return, "
                "type TEXT, state or shot FILE");
        }
    }
    // Gestures reach into later frames, so the steps are not yet in order: a tap at 10 followed by
    // a wheel at 11 must come out as 10 down, 11 wheel, 13 up. The sort is stable so that steps
    // sharing a frame keep their script order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const InputStep& a, const InputStep& b) { return a.frame < b.frame; });
    return steps;
}

/// Each room's box as the main camera shows it: [left, top, right, bottom]
/// in pixels of the game view from its top-left corner.
nlohmann::ordered_json RoomRects(const mh::GameManager& gm) {
    // Starts as an empty object, so that without a camera or rooms the caller gets {} and not
    // null.
    nlohmann::ordered_json rooms = nlohmann::ordered_json::object();
    const plat::Camera* cam = plat::Camera::main();
    if (!cam) return rooms;
    const auto h = static_cast<float>(plat::Screen::height());
    for (mh::RoomBase* r : gm.m_listRoom) {
        auto* box = r ? r->GetComponent<plat::BoxCollider>() : nullptr;
        if (!box) continue;
        const plat::Bounds b = box->bounds();
        // The box starts inside out, so the first corner projected sets all four sides.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose min or max for x, y and z, which visits all eight
            // corners. With i = 5, binary 101, that is max x, min y, max z. All are needed because
            // which corners end up outermost on screen depends on the camera's angle.
            const plat::Vec3 p{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                               i & 4 ? b.max().z : b.min().z};
            const plat::Vec3 sp = cam->WorldToScreenPoint(p);
            x0 = std::min(x0, sp.x);
            x1 = std::max(x1, sp.x);
            // Screen points count y upwards from the bottom; h - y turns that into a distance from
            // the top.
            y0 = std::min(y0, h - sp.y);
            y1 = std::max(y1, h - sp.y);
        }
        // Keyed by room type, so two rooms of one type would share an entry and the later one
        // would win. The box is not clipped, so a room outside the view has coordinates beyond its
        // edges.
        rooms[mh::EnumUtil::ToString(r->m_type)] = {std::lround(x0), std::lround(y0),
                                                    std::lround(x1), std::lround(y1)};
    }
    return rooms;
}

/// Where a closed room's lock shows on the view: the middle of its collider,
/// in pixels of the game view from its top-left corner.
nlohmann::ordered_json LockPoints(const mh::GameManager& gm) {
    nlohmann::ordered_json locks = nlohmann::ordered_json::object();
    const plat::Camera* cam = plat::Camera::main();
    if (!cam) return locks;
    for (mh::RoomBase* base : gm.m_listRoom) {
        // The list holds RoomBase pointers, and the lock belongs to Room; the cast gives null for
        // other kinds of room and for a null entry, and both are skipped.
        auto* room = dynamic_cast<mh::Room*>(base);
        mh::LockRoom* lock = room && !room->m_isOpen ? room->m_lock.get() : nullptr;
        if (!lock || !lock->gameObject()->activeInHierarchy()) continue;
        auto* box = lock->GetComponentInChildren<plat::Collider>();
        // Without a collider the lock's own position stands in. Unlike OnView, this does not test
        // whether the point lies within the view.
        const plat::Vec3 at = box ? box->bounds().center : lock->transform()->position();
        const plat::Vec3 sp = cam->WorldToScreenPoint(at);
        locks[mh::EnumUtil::ToString(room->m_type)] = {
            std::lround(sp.x), std::lround(static_cast<float>(plat::Screen::height()) - sp.y)};
    }
    return locks;
}

/// Where an object shows on the view (pixels of the game view from its
/// top-left corner), or null while it is hidden or off the view.
nlohmann::ordered_json OnView(const plat::Component* c) {
    const plat::Camera* cam = plat::Camera::main();
    if (!cam || !c || !c->gameObject()->activeInHierarchy()) return nullptr;
    const plat::Vec3 sp = cam->WorldToScreenPoint(c->transform()->position());
    const float w = static_cast<float>(plat::Screen::width());
    const float h = static_cast<float>(plat::Screen::height());
    // A z of 0 or less means the point is not in front of the camera, where x and y alone could
    // still look valid. Points exactly on the view's edge count as visible.
    if (sp.z <= 0 || sp.x < 0 || sp.x > w || sp.y < 0 || sp.y > h) return nullptr;
    return {std::lround(sp.x), std::lround(h - sp.y)};
}

/// The Christmas scene's night visit as the view shows it: night or day,
/// and where the sleigh and the walking Santa are (null: not seen).
nlohmann::ordered_json ChristmasNight(const mh::GameManager& gm) {
    const mh::ChristmasEvent* xmas = mh::ChristmasEvent::Instance();
    // Null tells the caller that this is not the Christmas scene, and it then leaves the key out.
    if (!xmas) return nullptr;
    return {{"night", !gm.m_isDay},
            {"sleigh", OnView(xmas->m_christmasSleigh)},
            {"santa", OnView(xmas->m_santaClaus)},
            {"visits", xmas->m_santaVisits}};
}

// Builds the report in a fixed order, since ordered_json keeps keys as they were inserted. A
// reader has to allow for missing keys: "day", "event", "unlockOffer", "tutorial" and others
// appear only while the object behind them exists.
std::string DescribeGameState(int frame) {
    nlohmann::ordered_json j;
    j["frame"] = frame;
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::PlayerInfo* player = gm ? gm->m_PlayerInfo : nullptr;
    if (player) {
        j["day"] = player->m_Day;
        j["money"] = mh::BigNumber(player->m_BTotalMoney).GetDoubleValue();
        j["customerIncome"] =
            mh::BigNumber(
                player->m_arrDayIncomeByRoom[mh::ToInt(mh::TypeEarning::Income_ByCustomer)])
                .GetDoubleValue();
    }
    std::string top;
    // The last popup in the list is taken as the one on top; the name stays empty when none is
    // open.
    if (mh::PlayScene* ps = mh::PlayScene::Find())
        if (!ps->m_ListPopupOpening.empty() && ps->m_ListPopupOpening.back())
            top = mh::EnumUtil::ToString(ps->m_ListPopupOpening.back()->m_PopUpName);
    j["popup"] = top;
    // The seasonal event: the world played, the HUD event button's countdown,
    // the tokens and the gift machine, and the reward flyers landed.
    j["world"] = gm ? gm->m_idScene : 0;
    if (const mh::IngameEventConfig* event = mh::IngameEventManager::CurrentEvent()) {
        const mh::IngameEventHud* hud = mh::IngameEventHud::Instance();
        j["event"] = {{"key", event->m_Name},
                      {"playing", mh::IngameEventManager::m_Playing},
                      {"button", hud && hud->m_TextCountTime ? hud->m_TextCountTime->text : ""},
                      {"tokens", player ? player->m_IngameEvent.m_Token : 0},
                      {"machineLevel", player ? player->m_IngameEvent.m_RNGMachineLevel : 0},
                      {"flyersLanded", mh::CollectGiftBox::s_Landed}};
        if (gm)
            if (nlohmann::ordered_json night = ChristmasNight(*gm); !night.is_null())
                j["event"]["christmas"] = night;
    }
    const mh::SimulatedAdService* ads = AdStandIn();
    j["adVideo"] = ads && ads->Playing().has_value();
    mh::Room* selected = mh::Room::Selected();
    j["selected"] = selected ? mh::EnumUtil::ToString(selected->m_type) : "";
    // Counts hired staff of the selected room, so it is 0 both when none are hired and when no
    // room is selected.
    int hired = 0;
    if (selected)
        for (const auto& slot : selected->m_listInfoEmployee)
            if (slot && slot->m_isHire) ++hired;
    j["hired"] = hired;
    std::vector<std::string> open;
    if (gm)
        for (mh::RoomBase* r : gm->m_listRoom)
            if (r && r->m_isOpen) open.push_back(mh::EnumUtil::ToString(r->m_type));
    j["open"] = open;
    if (mh::PopupUnlockRoom* unlock = mh::PopupUnlockRoom::Instance()) {
        j["unlockOffer"] = mh::EnumUtil::ToString(unlock->m_curTypeRoom);
        j["unlockShown"] = unlock->m_unlockShown;
    }
    if (mh::PopupUpgradeRoom* popup = mh::PopupUpgradeRoom::Instance())
        if (mh::UIUpgradeItem* item = popup->m_infoShowUpgrade.get()) {
            j["detailLevel"] = item->m_txtLevel;
            j["detailTitle"] = item->m_txtTitle;
            j["detailPrice"] = item->m_txtPrice;
        }
    if (mh::PopupSyncData* sync = mh::PopupSyncData::Instance())
        if (sync->gameObject()->activeInHierarchy()) j["syncOffer"] = sync->m_descText;
    j["backOffice"] = BackOfficeState();
    if (mh::TechnologyControl* tech = mh::TechnologyControl::Instance()) {
        // The sum of the current levels over all research nodes, so it goes up by one with each
        // level gained.
        int levels = 0;
        for (const mh::ResearchInfoList& column : tech->m_arrResearchInfoList)
            for (const mh::ResearchInfo& node : column.ResearchInfos) levels += node.m_CurLevel;
        const mh::PopupTechnology* popup = mh::PopupTechnology::Instance();
        const mh::UIInfoUpgradeTech* panel = popup ? popup->m_infoUpgrade.get() : nullptr;
        // -1 stands for no research running and for no panel to ask, which keeps both values
        // numeric.
        j["research"] = {{"light", player ? player->m_TotalLight : 0},
                         {"running", tech->m_isReseach ? tech->m_curIdReseach : -1},
                         {"levels", levels},
                         {"shown", panel ? panel->ShownId() : -1}};
    }
    if (const plat::Camera* cam = plat::Camera::main()) {
        const plat::Vec3 p = cam->transform()->position();
        j["camera"] = {{"x", p.x}, {"z", p.z}, {"size", cam->orthographicSize}};
    }
    if (const mh::CameraHandler* handler = mh::CameraHandler::Find()) {
        plat::Vec3 target;
        float size = 0;
        // The key is written only when Overview reports success; target has to be passed in but is
        // not used here.
        if (handler->Overview(target, size)) j["overview"] = {{"size", size}};
        j["canTouch"] = handler->m_CanTouch;
    }
    if (gm) {
        j["rooms"] = RoomRects(*gm);
        j["locks"] = LockPoints(*gm);
    }
    // The tutorial: its script, its text so far, its arrow on the view (window
    // pixels from the top left) and what its hand points at.
    if (const mh::TutorialControl* tut = mh::TutorialControl::Find()) {
        // A plain nlohmann::json sorts its keys by name, so inside "tutorial" they come out
        // alphabetically and not in the order written here.
        nlohmann::json t = {{"script", tut->Running()}, {"text", tut->m_shownText}};
        const plat::Camera* cam = plat::Camera::main();
        if (tut->m_arrow && tut->m_arrow->activeInHierarchy() && cam) {
            // The projected point lies 5 units above the arrow's own position.
            const plat::Vec3 p = cam->WorldToScreenPoint(tut->m_arrow->transform()->position() +
                                                         plat::Vec3{0, 5, 0});
            t["arrow"] = {{"x", p.x}, {"y", plat::Screen::height() - p.y}};
        }
        const mh::PopupTutorial* hand = mh::PopupTutorial::Find();
        // Both are required: a hand must be showing and it must have a target, or the key is left
        // out.
        if (hand && hand->ShownHand() && hand->Target()) t["hand"] = hand->Target()->name();
        // What the camera follows: where it stands and where the view shows it.
        if (const plat::Transform* f = tut->m_followed; f && cam) {
            const plat::Vec3 w = f->position();
            const plat::Vec3 p = cam->WorldToScreenPoint(w);
            t["follow"] = {{"name", f->gameObject()->name()},
                           {"x", w.x},
                           {"z", w.z},
                           {"screenX", p.x},
                           {"screenY", plat::Screen::height() - p.y}};
        }
        j["tutorial"] = t;
    }
    // The incidents: the game clock, the robbery's fight and the night's
    // break-in with its two bars over the vault (shown, filled share and
    // where they stand on the view, window pixels from the top left).
    if (gm) j["clock"] = gm->m_TimeCount;
    // The cast yields null when the manager holds no event or one of another type, and the
    // "robbery" block is then left out.
    if (const auto* robbery =
            gm ? dynamic_cast<const mh::RobberyEvent*>(gm->m_RobberyEvent) : nullptr) {
        j["robbery"] = {{"fight", robbery->m_isEvent},
                        {"robbers", robbery->m_listThief.size()},
                        {"props", robbery->m_GroupObject && robbery->m_GroupObject->activeSelf()},
                        {"explosions", plat::ObjectPool::SpawnedCount("FxExplosion")}};
        // Where a tap lands on each robber (his collider's middle) and each
        // guard at his post, the guards' share of the fight, and its taps.
        const plat::Camera* cam = plat::Camera::main();
        // Uses cam without a test, so call it only inside the if (cam) below. Other than OnView,
        // it gives coordinates even for points outside the view.
        auto onView = [&](const plat::Component* c) {
            const auto* box = c->GetComponentInChildren<plat::Collider>();
            const plat::Vec3 at = box ? box->bounds().center : c->transform()->position();
            const plat::Vec3 sp = cam->WorldToScreenPoint(at);
            return nlohmann::json::array(
                {std::lround(sp.x),
                 std::lround(static_cast<float>(plat::Screen::height()) - sp.y)});
        };
        // Both stay empty arrays when there is no camera, so the keys written below always hold a
        // list.
        nlohmann::json robbers = nlohmann::json::array(), guards = nlohmann::json::array();
        if (cam) {
            for (const mh::AIThief* t : robbery->m_listThief)
                if (t && t->gameObject()->activeInHierarchy()) robbers.push_back(onView(t));
            if (const mh::SecurityControl* sc = mh::SecurityControl::Find())
                for (const mh::AISecurity* g : sc->m_listSecurity)
                    if (g && g->m_isFighting) guards.push_back(onView(g));
        }
        // ordered_json stores its members in a vector, so adding another top-level key to j can
        // move them and leave this reference dangling. Finish with r before writing to j again.
        auto& r = j["robbery"];
        r["robberAt"] = robbers;
        r["guardsFighting"] = guards;
        r["balance"] = robbery->m_fight.Balance();
        r["taps"] = robbery->m_taps;
        r["tapsOnRobbers"] = robbery->m_tapsOnRobbers;
        r["won"] = robbery->m_won;
        r["lost"] = robbery->m_lost;
    }
    if (const mh::IntruderEvent* night = mh::IntruderEvent::Find()) {
        nlohmann::json bars = nlohmann::json::array();
        const plat::Camera* cam = plat::Camera::main();
        // The order is fixed, m_spFill first, but a missing bar is skipped and not written as
        // null, so a bar's index shifts when the one before it is absent.
        for (const plat::SpriteRenderer* bar : {night->m_spFill, night->m_spFillTime}) {
            if (!bar) continue;
            // The filled share is read from the bar's material and is reported even while the bar
            // is hidden.
            nlohmann::json b = {{"shown", bar->enabled() && bar->gameObject()->activeInHierarchy()},
                                {"frac", bar->material.GetFloat(mh::IntruderEvent::kFrac)}};
            if (cam) {
                const plat::Vec3 p = cam->WorldToScreenPoint(bar->transform()->position());
                b["x"] = std::lround(p.x);
                b["y"] = std::lround(static_cast<float>(plat::Screen::height()) - p.y);
            }
            bars.push_back(b);
        }
        j["intruder"] = {{"breakIn", night->m_isEvent},
                         {"breach", night->m_Portal && night->m_Portal->activeSelf()},
                         {"bars", bars}};
    }
    // The profile as the settings show it.
    if (player) {
        j["userName"] = player->GetUserName();
        j["userAvatar"] = player->GetUserAvatar();
    }
    if (mh::PopupSetting* settings = mh::PopupSetting::Instance();
        settings && settings->m_TextNameResult)
        j["nameResult"] = settings->m_TextNameResult->text;
    // Without an indent argument dump() puts the whole report on one line. It throws if a string
    // in it, such as the user name, is not valid UTF-8.
    return j.dump();
}

}  // namespace app
