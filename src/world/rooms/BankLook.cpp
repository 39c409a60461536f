/*
 * Draws the bank out of simple shapes: a ground with a street, then floor, walls, furniture,
 * lamps, staff and padlock for each room. Start dresses everything once and notes for each room
 * the open state, night, bay count and title it was drawn with. LateUpdate compares these notes
 * with the current state and calls DressRoom again only where something differs. DressRoom empties
 * the room's View and rebuilds it from scratch, whereas the staff are created once as child
 * objects and afterwards only shown or hidden.
 */
#include "rooms/BankLook.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/View.h"
#include "rooms/CruiseControl.h"
#include "rooms/DayNightDecor.h"
#include "rooms/LockRoom.h"
#include "rooms/ParkingLotControl.h"
#include "rooms/Room.h"

namespace mh {
namespace {

using plat::BodyRole;
using plat::Color;
using plat::Vec3;
using plat::View;
using plat::ViewShape;

// Used both to create the staff object and to find it again. If the two differed, each redraw
// would add another set of people.
constexpr const char* kExtrasName = "Extras";

// The look of one room type; the label is only a fallback for rooms without a title.
struct Kind {
    ROOM_TYPE type;
    const char* label;
    const char* icon;
    Color floor;
};

// KindOf searches these rows in order and the first match wins. A type without a row gets the
// plain grey look with no label or icon.
constexpr Kind kKinds[] = {
    {ROOM_TYPE::MoneyPrint, "Money Print", "print", {0.55f, 0.78f, 0.52f, 1}},
    {ROOM_TYPE::DaySecurity, "Day Security", "security", {0.52f, 0.66f, 0.86f, 1}},
    {ROOM_TYPE::Customers, "Tellers", "account_balance", {0.93f, 0.85f, 0.68f, 1}},
    {ROOM_TYPE::VIPLoan, "VIP Loan", "workspace_premium", {0.72f, 0.58f, 0.84f, 1}},
    {ROOM_TYPE::NightSecurity, "Night Security", "local_police", {0.38f, 0.44f, 0.64f, 1}},
    {ROOM_TYPE::Intern, "Interns", "school", {0.96f, 0.74f, 0.52f, 1}},
    {ROOM_TYPE::Vault, "Vault", "savings", {0.66f, 0.70f, 0.74f, 1}},
    {ROOM_TYPE::FileAssessment, "File Assessment", "assignment", {0.50f, 0.78f, 0.76f, 1}},
    {ROOM_TYPE::ObjectEvaluation, "Appraisal", "diamond", {0.90f, 0.66f, 0.74f, 1}},
    {ROOM_TYPE::ParkingLot, "Parking", "directions_car", {0.42f, 0.43f, 0.46f, 1}},
    {ROOM_TYPE::MoneyLaundry, "Laundry", "local_laundry_service", {0.62f, 0.84f, 0.92f, 1}},
    {ROOM_TYPE::OilRig, "Oil Rig", "oil_barrel", {0.58f, 0.52f, 0.44f, 1}},
    {ROOM_TYPE::OilComplex, "Oil Complex", "factory", {0.64f, 0.58f, 0.50f, 1}},
    {ROOM_TYPE::Cruise, "Cruise", "directions_boat", {0.36f, 0.60f, 0.86f, 1}},
};

// The result refers to static data, so callers may hold on to the reference.
const Kind& KindOf(ROOM_TYPE t) {
    static const Kind plain{ROOM_TYPE::DEFAULT, "", "", {0.80f, 0.80f, 0.80f, 1}};
    for (const Kind& k : kKinds)
        if (k.type == t) return k;
    return plain;
}

// Alpha is left alone, so dimming never makes a part more transparent. Calls can be nested and
// their factors multiply.
Color Dim(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

const Color kWall{0.95f, 0.93f, 0.88f, 1};
const Color kWood{0.62f, 0.42f, 0.26f, 1};
const Color kMetal{0.55f, 0.58f, 0.62f, 1};
const Color kDark{0.18f, 0.19f, 0.22f, 1};
const Color kGold{0.96f, 0.78f, 0.22f, 1};
const Color kCash{0.38f, 0.72f, 0.35f, 1};
const Color kLampOff{0.86f, 0.86f, 0.82f, 1};
const Color kLampLit{1.0f, 0.95f, 0.62f, 1};
// The low alpha lets the floor colour show through the pool of light.
const Color kLampPool{1.0f, 0.86f, 0.45f, 0.28f};
/// How much of its daylight colour a room keeps at night.
constexpr float kNightDim = 0.55f;

/// The room's extent on the floor: its first box collider, else 10 x 10.
void Footprint(const Room& room, Vec3& centre, Vec3& size) {
    // Height is left out of the centre, so everything is built up from the room's floor and not
    // from the middle of its collider.
    centre = {0, 0, 0};
    size = {10, 4, 10};
    if (auto* box = room.GetComponent<plat::BoxCollider>()) {
        centre = {box->center.x, 0, box->center.z};
        size = box->size;
    }
}

// The point lies on the floor. The top spans heights 0.7 to 0.9 and overhangs the body by 0.1 on
// each side, and the body reaches 0.8 so that no gap shows between them.
void Desk(View& v, Vec3 at, Color top) {
    v.Add(ViewShape::Box, at + Vec3{0, 0.8f, 0}, {2.2f, 0.2f, 1.1f}, top);
    v.Add(ViewShape::Box, at + Vec3{0, 0.4f, 0}, {2.0f, 0.8f, 0.9f}, Dim(top, 0.75f));
}

void Monitor(View& v, Vec3 at) {
    // The lower edge is at 1.05, a little above a desk top at 0.9 when both are given the same
    // floor point.
    v.Add(ViewShape::Box, at + Vec3{0, 1.35f, 0.2f}, {0.9f, 0.6f, 0.08f}, kDark);
}

void Car(View& v, Vec3 at, Color paint, float yaw = 0) {
    v.Add(ViewShape::Box, at + Vec3{0, 0.7f, 0}, {2.0f, 0.8f, 4.0f}, paint, {0, yaw, 0});
    v.Add(ViewShape::Box, at + Vec3{0, 1.35f, -0.2f}, {1.7f, 0.6f, 2.0f}, {0.75f, 0.88f, 0.96f, 1},
          {0, yaw, 0});
    for (float x : {-1.f, 1.f})
        for (float z : {-1.3f, 1.3f})
            v.Add(ViewShape::Cylinder, at + Vec3{x, 0.35f, z}, {0.7f, 0.3f, 0.7f}, kDark,
                  {0, 0, 90});
}

/// Rows of parking bays along the back of a lot `w` wide and `d` deep: one
/// bay for each space of `capacity`, in one row up to eight and two beyond,
/// narrower as the lot grows.
void Bays(View& v, Vec3 c, float w, float d, int capacity) {
    if (capacity <= 0) return;
    const int rows = capacity <= 8 ? 1 : 2;
    // Rounds up so that no space is lost: a capacity of 11 gives 2 rows of 6 columns, filled with
    // 6 and 5 bays.
    const int cols = (capacity + rows - 1) / rows;
    const float span = 0.9f * w, bay = span / static_cast<float>(cols);
    // Bays are at most 5 deep; a lot 20 deep gets 4.4, so two rows take up less than half of it.
    const float depth = std::min(5.f, 0.22f * d);
    int left = capacity;
    for (int row = 0; row < rows; ++row) {
        const int n = std::min(cols, left);
        left -= n;
        // The back row against the wall, the second facing it over a line.
        const float z = c.z + d / 2 - 0.6f - depth / 2 - static_cast<float>(row) * depth;
        // Both rows start at the same left edge, so a shorter second row leaves its gap on the
        // right.
        const float x0 = c.x - span / 2;
        // The loop runs to n inclusive, because n bays need n + 1 dividing lines.
        for (int i = 0; i <= n; ++i)
            v.Add(ViewShape::Box, {x0 + bay * static_cast<float>(i), 0.32f, z},
                  {0.15f, 0.04f, depth}, Color::white());
        // The cross line closes the front edge of the row and is only as long as the bays actually
        // drawn in it.
        v.Add(ViewShape::Box, {x0 + bay * static_cast<float>(n) / 2, 0.32f, z - depth / 2},
              {bay * static_cast<float>(n), 0.04f, 0.12f}, Color::white());
    }
}

/// Furniture by room kind, across a floor `w` wide and `d` deep centred on `c`.
void Furnish(View& v, ROOM_TYPE type, Vec3 c, float w, float d, int bays) {
    // Positions are fractions of the floor, with -0.5 and 0.5 at its edges, so the layout
    // stretches with the room: fx = -0.3 in a room 20 wide is 6 left of the centre. The 0.3 lifts
    // things onto the top of the floor slab.
    auto at = [&](float fx, float fz) { return c + Vec3{fx * w, 0.3f, fz * d}; };
    switch (type) {
        case ROOM_TYPE::DaySecurity:
        case ROOM_TYPE::NightSecurity:
            Desk(v, at(0, 0.05f), kMetal);
            Monitor(v, at(-0.15f, 0.05f));
            Monitor(v, at(0.15f, 0.05f));
            v.Add(ViewShape::Box, at(0, 0.38f) + Vec3{0, 1.6f, 0}, {0.7f * w, 1.4f, 0.15f}, kDark);
            break;
        case ROOM_TYPE::Customers:
            v.Add(ViewShape::Box, at(0, 0.12f) + Vec3{0, 0.6f, 0}, {0.85f * w, 1.2f, 1.0f}, kWood);
            v.Add(ViewShape::Box, at(0, 0.12f) + Vec3{0, 1.25f, 0}, {0.88f * w, 0.1f, 1.2f},
                  {0.86f, 0.80f, 0.70f, 1});
            for (float fx : {-0.3f, 0.f, 0.3f})
                v.Add(ViewShape::Cylinder, at(fx, -0.3f) + Vec3{0, 0.5f, 0}, {0.25f, 1, 0.25f},
                      kGold);
            break;
        case ROOM_TYPE::VIPLoan:
            Desk(v, at(0, 0.2f), kWood);
            for (float fx : {-0.2f, 0.2f})
                v.Add(ViewShape::Box, at(fx, -0.15f) + Vec3{0, 0.45f, 0}, {1.4f, 0.9f, 1.4f},
                      {0.55f, 0.22f, 0.30f, 1});
            v.Add(ViewShape::Cylinder, at(0.38f, 0.35f) + Vec3{0, 0.4f, 0}, {0.8f, 0.8f, 0.8f},
                  kWood);
            v.Add(ViewShape::Sphere, at(0.38f, 0.35f) + Vec3{0, 1.4f, 0}, {1.4f, 1.4f, 1.4f},
                  {0.30f, 0.62f, 0.30f, 1});
            break;
        case ROOM_TYPE::Intern:
            for (float fx : {-0.22f, 0.22f}) {
                Desk(v, at(fx, 0.1f), {0.85f, 0.75f, 0.60f, 1});
                Monitor(v, at(fx, 0.1f));
            }
            break;
        case ROOM_TYPE::Vault:
            // Turned by 90 degrees about x, so the flat face of the disc points into the room.
            v.Add(ViewShape::Cylinder, at(0, 0.42f) + Vec3{0, 1.9f, 0}, {3.4f, 0.5f, 3.4f}, kMetal,
                  {90, 0, 0});
            v.Add(ViewShape::Box, at(0, 0.38f) + Vec3{0, 1.9f, 0}, {0.3f, 2.2f, 0.3f}, kDark);
            // Each layer is 0.3 narrower than the one below, giving widths of 1.6, 1.3 and 1.0,
            // and sits 0.35 higher, which leaves a thin gap of 0.05 between layers.
            for (float fx : {-0.3f, 0.3f})
                for (int layer = 0; layer < 3; ++layer)
                    v.Add(ViewShape::Box,
                          at(fx, -0.1f) + Vec3{0, 0.2f + 0.35f * static_cast<float>(layer), 0},
                          {1.6f - 0.3f * static_cast<float>(layer), 0.3f, 0.8f}, kGold);
            break;
        case ROOM_TYPE::FileAssessment:
            // Each block is 0.16 of the width and they stand 0.2 apart, so a gap of 0.04 of the
            // width remains at every room size.
            for (float fx : {-0.3f, -0.1f, 0.1f, 0.3f})
                v.Add(ViewShape::Box, at(fx, 0.36f) + Vec3{0, 1.1f, 0}, {0.16f * w, 2.2f, 1.0f},
                      {0.40f, 0.56f, 0.58f, 1});
            Desk(v, at(0, -0.1f), kWood);
            break;
        case ROOM_TYPE::ObjectEvaluation:
            for (float fx : {-0.25f, 0.25f}) {
                v.Add(ViewShape::Box, at(fx, 0.05f) + Vec3{0, 0.5f, 0}, {2.0f, 1.0f, 1.4f}, kWall);
                v.Add(ViewShape::Sphere, at(fx, 0.05f) + Vec3{0, 1.35f, 0}, {0.7f, 0.7f, 0.7f},
                      {0.45f, 0.85f, 0.95f, 1});
            }
            break;
        case ROOM_TYPE::ParkingLot:
            // The customers' own cars park here; only the bays are drawn.
            Bays(v, c, w, d, bays);
            break;
        case ROOM_TYPE::MoneyLaundry:
            for (float fx : {-0.3f, 0.f, 0.3f}) {
                v.Add(ViewShape::Box, at(fx, 0.3f) + Vec3{0, 0.8f, 0}, {1.6f, 1.6f, 1.4f}, kWall);
                // The front of the box is at -0.7, so a disc centred at -0.72 stands slightly
                // proud of it and stays visible.
                v.Add(ViewShape::Cylinder, at(fx, 0.3f) + Vec3{0, 0.85f, -0.72f},
                      {1.0f, 0.1f, 1.0f}, {0.45f, 0.65f, 0.85f, 1}, {90, 0, 0});
            }
            break;
        case ROOM_TYPE::OilRig:
        case ROOM_TYPE::OilComplex:
            for (float fx : {-0.12f, 0.12f})
                v.Add(ViewShape::Cylinder, at(fx, 0.2f) + Vec3{0, 3, 0}, {0.3f, 6, 0.3f}, kDark);
            // The beam is 0.3 of the width and the posts are 0.24 apart, so it juts out a little
            // beyond both.
            v.Add(ViewShape::Box, at(0, 0.2f) + Vec3{0, 6, 0}, {0.3f * w, 0.3f, 0.4f}, kDark);
            for (float fx : {-0.3f, -0.2f, 0.25f, 0.35f})
                v.Add(ViewShape::Cylinder, at(fx, -0.25f) + Vec3{0, 0.6f, 0}, {0.9f, 1.2f, 0.9f},
                      {0.70f, 0.16f, 0.12f, 1});
            break;
        case ROOM_TYPE::Cruise:
            v.Add(ViewShape::Box, at(0, 0) + Vec3{0, 0.9f, 0}, {0.35f * w, 1.4f, 0.75f * d}, kWall);
            v.Add(ViewShape::Box, at(0, -0.05f) + Vec3{0, 2.1f, 0}, {0.25f * w, 1.0f, 0.4f * d},
                  {0.90f, 0.90f, 0.95f, 1});
            v.Add(ViewShape::Cylinder, at(0, 0.1f) + Vec3{0, 3.2f, 0}, {1.2f, 1.4f, 1.2f},
                  {0.85f, 0.25f, 0.20f, 1});
            break;
        // Types without a case stay an empty shell of floor and walls.
        default:
            break;
    }
}

/// A stand-in person of the room's staff (the real ones arrive with their rooms).
void Person(plat::GameObject* parent, Vec3 at, Color shirt, const char* pose, float yaw = 180) {
    // The person is a child of the given object, so switching that object off hides the whole
    // staff at once.
    auto* o = plat::Engine::Get().CreateObject("Staff", parent->transform());
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto* v = o->AddComponent<View>();
    v->Character(shirt);
    v->pose = pose;
}

// Called once for each room, when its staff object is created, so people are not doubled when the
// room is redrawn. A type without a case keeps an empty object.
void Staff(plat::GameObject* extras, ROOM_TYPE type, Vec3 c, float w, float d) {
    auto at = [&](float fx, float fz) { return c + Vec3{fx * w, 0.3f, fz * d}; };
    switch (type) {
        case ROOM_TYPE::Customers:
            for (float fx : {-0.3f, 0.f, 0.3f})
                Person(extras, at(fx, 0.3f), {0.25f, 0.45f, 0.75f, 1}, "Work");
            // These two stand in front of the counter with yaw 0, turned the opposite way from the
            // staff behind it.
            Person(extras, at(-0.2f, -0.3f), {0.85f, 0.55f, 0.25f, 1}, "Walk", 0);
            Person(extras, at(0.15f, -0.35f), {0.45f, 0.70f, 0.40f, 1}, "Idle", 0);
            break;
        // The print room's machine and staff and the day guards are the
        // rooms' own (tools/security_scenes.py).
        case ROOM_TYPE::NightSecurity:
            Person(extras, at(0, 0.22f), {0.15f, 0.20f, 0.35f, 1}, "Sit");
            break;
        case ROOM_TYPE::VIPLoan:
            Person(extras, at(0, 0.35f), {0.30f, 0.30f, 0.32f, 1}, "Sit");
            break;
        default:
            break;
    }
}

}  // namespace

namespace {
/// What a room's look depends on besides its open state.
struct LookKey {
    bool night = false;
    int bays = 0;
};

LookKey KeyOf(const Room& room) {
    LookKey k;
    // Without a game manager it counts as day.
    if (const GameManager* gm = GameManager::Instance()) k.night = !gm->m_isDay;
    // Only the parking lot depends on a bay count. Other rooms keep 0, so a larger lot does not
    // cause them to be redrawn.
    if (room.m_type == ROOM_TYPE::ParkingLot)
        if (const ParkingLotControl* lot = ParkingLotControl::Find()) k.bays = lot->m_maxSlot;
    return k;
}
}  // namespace

void BankLook::Start() {
    DressGround();
    for (Room* room : plat::Engine::Get().FindObjectsOfType<Room>(true)) {
        const LookKey k = KeyOf(*room);
        // The state is noted before the first drawing, so the next LateUpdate finds no difference
        // and does not repeat the work.
        m_rooms.push_back({room, room->m_isOpen, k.night, k.bays, room->m_title});
        DressRoom(*room, k.night, k.bays);
    }
}

void BankLook::LateUpdate() {
    // The night and the lot's bays are the same for every room of a frame.
    const GameManager* gm = GameManager::Instance();
    const bool night = gm && !gm->m_isDay;
    // The value -1 means not looked up yet, so the lot is searched for only when a parking room
    // comes up, and its count is then reused for the frame.
    int bays = -1;
    for (Dressed& d : m_rooms) {
        Room* room = d.room.get();
        // A room that no longer exists leaves an empty handle behind; its entry stays in the list
        // and is passed over.
        if (!room) continue;
        LookKey k;
        k.night = night;
        if (room->m_type == ROOM_TYPE::ParkingLot) {
            if (bays < 0) bays = KeyOf(*room).bays;
            k.bays = bays;
        }
        // The usual case: nothing the drawing depends on has changed, so the room's parts are left
        // as they are.
        if (room->m_isOpen == d.open && k.night == d.night && k.bays == d.bays &&
            room->m_title == d.title)
            continue;
        // All four notes are updated together, otherwise a stale one would trigger a redraw every
        // frame.
        d.open = room->m_isOpen;
        d.night = k.night;
        d.bays = k.bays;
        d.title = room->m_title;
        DressRoom(*room, k.night, k.bays);
    }
}

void BankLook::DressGround() {
    // The lawn under the whole plan, and a street along its front edge.
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    // The first room sets the bounds outright. Starting from the zeros would stretch them to the
    // origin: one room 10 wide at x = 100 must give 95 to 105, not 0 to 105.
    bool any = false;
    for (Room* room : plat::Engine::Get().FindObjectsOfType<Room>(true)) {
        Vec3 c, size;
        Footprint(*room, c, size);
        const Vec3 p = room->transform()->TransformPoint(c);
        const float hx = size.x / 2, hz = size.z / 2;
        x0 = any ? std::min(x0, p.x - hx) : p.x - hx;
        x1 = any ? std::max(x1, p.x + hx) : p.x + hx;
        z0 = any ? std::min(z0, p.z - hz) : p.z - hz;
        z1 = any ? std::max(z1, p.z + hz) : p.z + hz;
        any = true;
    }
    // Without rooms there are no bounds to lay a ground under.
    if (!any) return;
    const float margin = 10;
    auto* ground = plat::Engine::Get().CreateObject("Ground", transform());
    auto* v = ground->AddComponent<View>();
    // The lawn and the street darken with the night (a white material, tinted).
    ground->AddComponent<MeshRenderer>();
    ground->AddComponent<ChangeMatDayNight>();
    const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    const float w = x1 - x0 + 2 * margin, d = z1 - z0 + 2 * margin;
    // The layers have slightly different top heights so that none lies in the same plane as
    // another: lawn -0.05, paving 0.005, street 0.015 and road markings 0.05.
    v->Add(ViewShape::Box, {cx, -0.3f, cz}, {w + 400, 0.5f, d + 400}, {0.46f, 0.70f, 0.38f, 1});
    v->Add(ViewShape::Box, {cx, -0.02f, cz}, {w, 0.05f, d}, {0.88f, 0.86f, 0.80f, 1});
    // The paving ends 10 in front of the rooms. The street is 8 wide with its middle 15 in front,
    // so 1 unit of lawn remains between them.
    const float street = z0 - margin - 5;
    // The street runs to the coast where the bank has a sea beside it.
    float west = cx - w / 2 - 200, east = cx + w / 2 + 200;
    for (View* water : plat::Engine::Get().FindObjectsOfType<View>(true))
        if (water->gameObject()->name() == "Sea" && !water->parts.empty()) {
            const Vec3 p = water->transform()->TransformPoint(water->parts[0].offset);
            const float edge = p.x - water->parts[0].size.x / 2;
            // Only an edge beyond the middle of the plan shortens the street, and the nearest one
            // wins: with cx = 0 and w = 60 the street ends at 230, or at 80 if the water begins
            // there.
            if (edge > cx) east = std::min(east, edge);
        }
    v->Add(ViewShape::Box, {(west + east) / 2, -0.01f, street}, {east - west, 0.05f, 8},
           {0.30f, 0.31f, 0.34f, 1});
    // The dashes are 2.5 long and 6 apart. Testing x + 1.25 keeps the last one from sticking out
    // past the end of the street.
    for (float x = west + 2; x + 1.25f < east; x += 6)
        v->Add(ViewShape::Box, {x, 0.03f, street}, {2.5f, 0.04f, 0.3f}, Color::white());
    Car(*v, {cx + w / 3, 0, street - 1.8f}, {0.95f, 0.80f, 0.25f, 1}, 90);
}

void BankLook::DressRoom(Room& room, bool night, int bays) {
    const Kind& kind = KindOf(room.m_type);
    Vec3 c, size;
    Footprint(room, c, size);
    // A minimum of 2 keeps the walls from meeting or crossing in a room with a tiny collider.
    const float w = std::max(2.f, size.x), d = std::max(2.f, size.z);
    const bool open = room.m_isOpen;
    // At night the rooms dim with the outside, under their lit lamps.
    const float dusk = night ? kNightDim : 1.f;

    View* v = room.GetComponent<View>();
    if (!v) v = room.gameObject()->AddComponent<View>();
    // Parts are only ever added below, so without clearing, each redraw would stack a second room
    // on the first.
    v->parts.clear();
    // Closed and night factors multiply: a closed room at night keeps 0.55 x 0.55, about 0.30, of
    // its floor colour.
    const Color floor = Dim(open ? kind.floor : Dim(kind.floor, 0.55f), dusk);
    const Color wall = Dim(open ? kWall : Dim(kWall, 0.6f), dusk);
    v->Add(ViewShape::Box, c + Vec3{0, 0.15f, 0}, {w, 0.3f, d}, floor);
    v->Add(ViewShape::Box, c + Vec3{0, 1.6f, d / 2 - 0.2f}, {w, 3.2f, 0.4f}, wall);  // back
    // The side walls are half as high as the back wall and the front has only a kerb, which leaves
    // the inside open to view.
    for (float side : {-1.f, 1.f})
        v->Add(ViewShape::Box, c + Vec3{side * (w / 2 - 0.2f), 0.8f, 0}, {0.4f, 1.6f, d}, wall);
    v->Add(ViewShape::Box, c + Vec3{0, 0.45f, -d / 2 + 0.15f}, {w, 0.3f, 0.3f}, wall);  // kerb
    // A closed room shows its furniture dimmed, so it is recognisable.
    const size_t bare = v->parts.size();
    // The party venue of an event scene carries its own furniture, not a ship.
    const CruiseControl* party = room.m_type == ROOM_TYPE::Cruise ? CruiseControl::Find() : nullptr;
    // With no cruise controller in the scene the normal furniture is drawn.
    if (!party || !party->IsHeaven()) Furnish(*v, room.m_type, c, w, d, bays);
    // Also stored on the View: 0.6 x 0.55 = 0.33 for a closed room at night.
    v->contentLight = (open ? 1.f : 0.6f) * dusk;
    // Starts after the shell, whose colours are already dimmed. The lamps are added after this
    // loop, so they keep their full brightness.
    for (size_t i = bare; i < v->parts.size(); ++i)
        v->parts[i].color = Dim(v->parts[i].color, v->contentLight);
    // The ceiling lamps: off by day; at night lit, each with its pool of
    // light on the floor. A closed room stays dark.
    const bool lit = night && open;
    // One lamp for each 9 units of width, between 1 and 3: a width of 10 gives 1, 20 gives 2 and
    // 40 is held at 3.
    const int lamps = std::clamp(static_cast<int>(w / 9), 1, 3);
    for (int i = 0; i < lamps; ++i) {
        // Centres each lamp in its equal share of the width: two lamps stand at -0.25 and 0.25,
        // three at about -0.33, 0 and 0.33.
        const float fx = (static_cast<float>(i) + 0.5f) / static_cast<float>(lamps) - 0.5f;
        const Vec3 at = c + Vec3{fx * w, 3.4f, 0};
        v->Add(ViewShape::Sphere, at, {0.9f, 0.5f, 0.9f}, lit ? kLampLit : kLampOff);
        // The pool starts just above the floor slab, which ends at 0.3, and covers 0.9 of the
        // lamp's share of the width, so neighbouring pools do not touch.
        if (lit)
            v->Add(ViewShape::Cylinder, Vec3{at.x, 0.34f, at.z},
                   {0.9f * w / static_cast<float>(lamps), 0.02f, 0.8f * d}, kLampPool);
    }
    // The label reads as the room's popup is titled.
    v->label = room.m_title.empty() ? kind.label : room.m_title;
    v->icon = kind.icon;
    v->labelOffset = c + Vec3{0, 3.5f, d / 4};
    // Leaves 0.3 free on either side but never less than 1 in total, so a narrow room still has a
    // usable label.
    v->labelWidth = std::max(1.f, w - 0.6f);

    // The stand-in staff show in open rooms only.
    plat::Transform* found = room.transform()->Find(kExtrasName);
    plat::GameObject* extras = found ? found->gameObject() : nullptr;
    // On a redraw the existing people are kept, in the places they were given by the room's size
    // at the first drawing.
    if (!extras) {
        extras = plat::Engine::Get().CreateObject(kExtrasName, room.transform());
        Staff(extras, room.m_type, c, w, d);
    }
    // Set on every drawing, so people created for a closed room start hidden.
    extras->SetActive(open);

    // Rooms without a lock skip this part. The padlock is rebuilt here, but whether it is shown is
    // not decided in this block.
    if (LockRoom* lock = room.m_lock.get()) {
        View* lv = lock->GetComponent<View>();
        if (!lv) lv = lock->gameObject()->AddComponent<View>();
        lv->parts.clear();
        const float u = 1.6f;  // a padlock about 3 units tall
        lv->Add(ViewShape::Box, Vec3{0, 0, 0} * u, Vec3{2.0f, 1.6f, 0.8f} * u, kGold);
        lv->Add(ViewShape::Cylinder, Vec3{0, 0, -0.42f} * u, Vec3{0.5f, 0.1f, 0.5f} * u, kDark,
                {90, 0, 0});
        // Two upright legs and the bar laid across them below form the shackle; every offset and
        // size is scaled by u, so the padlock can be resized in one place.
        for (float side : {-0.65f, 0.65f})
            lv->Add(ViewShape::Capsule, Vec3{side, 1.1f, 0} * u, Vec3{0.32f, 1.2f, 0.32f} * u,
                    kMetal);
        lv->Add(ViewShape::Capsule, Vec3{0, 1.7f, 0} * u, Vec3{0.32f, 1.6f, 0.32f} * u, kMetal,
                {0, 0, 90});
        // The lock shows only its shape, so its text and icon are emptied on every redraw.
        lv->label.clear();
        lv->icon.clear();
    }
}

}  // namespace mh
