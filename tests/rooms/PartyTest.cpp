// The party venue: the visitors' turns and places, the dance floor's grid
// and patterns.
#include "characters/AIEntertainmentCustomer.h"
#include "rooms/OilCruiseFixture.h"
#include "rooms/PartyDecor.h"
#include "rooms/RoomModels.h"

namespace mh::test {
namespace {

// Puts visitors aboard one at a time and drives their turns by hand, while the ship keeps the
// record of who holds which chair or food place.
class PartyVisitors : public OilCruiseWorld {
  protected:
    void SetUp() override {
        Load(true);
        ship->StopAllCoroutines();  // the test brings its own visitors
    }
    AIEntertainmentCustomer* Visitor(int plays) {
        plat::GameObject* o = plat::ObjectPool::Spawn("EntertainmentCustomer", {});
        auto* v = o ? o->GetComponent<AIEntertainmentCustomer>() : nullptr;
        // Set after the spawn, so the test's number is the one that counts. The result is null
        // when the pool has no such object or it lacks the component.
        if (v) v->m_numPlay = plays;
        return v;
    }
    void OpenPlaces() {
        ship->SetChairActive(2, 2);
        ship->SetFoodActive(2, 1);
    }
    // Adds up the customers held at all the places given, so 0 means that every place has been
    // handed back.
    static int Held(const std::vector<CustomerWait>& places) {
        int n = 0;
        for (const CustomerWait& w : places) n += static_cast<int>(w.m_listCustomer.size());
        return n;
    }
};

TEST_F(PartyVisitors, AVisitorTakesOneTurnFewerThanItsPlaysAndLeavesOnTheLast) {
    for (int plays : {4, 6}) {
        AIEntertainmentCustomer* v = Visitor(plays);
        ASSERT_TRUE(v);
        int previous = -1, turns = 0;
        // Ten calls are more than the six that the longest stay needs. A visitor that never left
        // would end the loop and fail on the turn count instead of hanging the test. With 4 plays,
        // three calls give a turn and the fourth returns a negative number.
        for (int call = 0; call < 10; ++call) {
            previous = v->OnEntertainment(previous);
            if (previous < 0) break;
            ++turns;
        }
        EXPECT_EQ(turns, plays - 1) << plays << " plays";
        EXPECT_TRUE(v->m_movingOut);
        EXPECT_EQ(v->m_turns, std::vector<int>(plays - 1, AIEntertainmentCustomer::kDj))
            << "nothing opened: every turn is a dance";
        plat::ObjectPool::Despawn(v->gameObject());
    }
}

TEST_F(PartyVisitors, TurnsNeverRepeatTheLastActivityAndEveryStayGivesItsPlaceBack) {
    OpenPlaces();
    AIEntertainmentCustomer* v = Visitor(25);
    int play = v->OnEntertainment(-1);
    while (play >= 0) {
        const size_t turns = v->m_turns.size();
        // There is no floor to walk on: the visitor is put where it was going.
        if (play == AIEntertainmentCustomer::kChair)
            v->transform()->SetPosition(v->m_ChairPoint->position());
        if (play == AIEntertainmentCustomer::kFood)
            v->transform()->SetPosition(v->m_FoodPoint->position());
        if (play == AIEntertainmentCustomer::kDj) v->transform()->SetPosition(v->m_DjPoint);
        // There is one visitor aboard, so more than one place held in total would mean that it
        // took a new place without giving back the last.
        EXPECT_LE(Held(ship->m_arrCustomerOnChair) + Held(ship->m_arrCustomerOnFood), 1);
        // A turn ends either with another entry in m_turns or with the visitor leaving, and the
        // loop must accept both or the last turn would time out.
        ASSERT_TRUE(RunUntil([&] { return v->m_turns.size() > turns || v->m_movingOut; }, 12));
        play = v->m_movingOut ? -1 : v->m_turns.back();
    }
    ASSERT_EQ(v->m_turns.size(), 24u);
    for (size_t i = 1; i < v->m_turns.size(); ++i)
        EXPECT_NE(v->m_turns[i], v->m_turns[i - 1]) << "turn " << i << ": places were free";
    EXPECT_EQ(Held(ship->m_arrCustomerOnChair) + Held(ship->m_arrCustomerOnFood), 0)
        << "no place left held";
}

TEST_F(PartyVisitors, WithEveryPlaceTakenATurnDancesAndAVisitorTakenAwayFreesItsPlace) {
    OpenPlaces();
    AIEntertainmentCustomer* first = Visitor(6);
    EXPECT_EQ(first->OnSetPlay(AIEntertainmentCustomer::kFood), AIEntertainmentCustomer::kFood);
    // These calls use up the free places on behalf of nobody. The first visitor already holds a
    // food place, so one more call is enough there, and after that a request for a chair or food
    // falls back to dancing.
    for (int k = 0; k < 4; ++k) ship->GetPointChair(nullptr);
    ship->GetPointFood(nullptr);
    AIEntertainmentCustomer* v = Visitor(6);
    EXPECT_EQ(v->OnSetPlay(AIEntertainmentCustomer::kChair), AIEntertainmentCustomer::kDj);
    EXPECT_EQ(v->OnSetPlay(AIEntertainmentCustomer::kFood), AIEntertainmentCustomer::kDj);
    plat::ObjectPool::Despawn(first->gameObject());
    // Returning the visitor to the pool in the middle of its turn must clear its entry, which is
    // what lets the other visitor get food on the next line.
    EXPECT_TRUE(ship->m_arrCustomerOnFood[0].m_listCustomer.empty());
    EXPECT_EQ(v->OnSetPlay(AIEntertainmentCustomer::kFood), AIEntertainmentCustomer::kFood);
}

class DanceFloor : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        // A fixed seed makes the random patterns come out the same on every run.
        plat::Random::InitState(5);
    }
    void TearDown() override { plat::Engine::Reset(); }
    /// A floor with `n` children, child `gap` without a renderer.
    DiscoPlay* Floor(int n, int gap, std::vector<plat::Color> colours) {
        plat::GameObject* o = plat::Engine::Get().CreateObject("Floor");
        // The floor is off until its tiles and colours are complete, so DiscoPlay starts up with
        // all of them present and not with an empty floor.
        o->SetActive(false);
        for (int i = 0; i < n; ++i) {
            plat::GameObject* c = plat::Engine::Get().CreateObject("Tile", o->transform());
            // Only the first child stands where the grid begins. The rest are put far away at x =
            // 50, so a tile found in its proper place must have been moved there.
            c->transform()->SetPosition({i == 0 ? 1.0f : 50.0f, 0, 1});
            if (i != gap) c->AddComponent<MeshRenderer>();
        }
        auto* d = o->AddComponent<DiscoPlay>();
        d->m_listColor = std::move(colours);
        o->SetActive(true);
        return d;
    }
};

TEST_F(DanceFloor, TheGridHoldsOnlyTilesAndNeverMoreThanItsCells) {
    // Eleven children for a grid of 3 by 3. Tiles are 2 apart from the first one at (1, 0, 1):
    // column 2 lies at x = 1 + 2 * 2 = 5 and row 2 at z = 1 - 2 * 2 = -3. Children 9 and 10 find
    // no cell.
    DiscoPlay* d = Floor(11, 1, {{1, 0, 0, 1}});
    ASSERT_EQ(d->m_mesh.size(), 3u);
    EXPECT_EQ(d->m_mesh[0][1], nullptr) << "a child without a renderer leaves its cell empty";
    ASSERT_TRUE(d->m_mesh[0][2]);
    EXPECT_FLOAT_EQ(d->m_mesh[0][2]->transform()->position().x, 5);
    ASSERT_TRUE(d->m_mesh[2][2]);
    EXPECT_FLOAT_EQ(d->m_mesh[2][2]->transform()->position().z, -3);
    const auto& kids = d->transform()->children();
    EXPECT_FLOAT_EQ(kids[10]->position().x, 50) << "past the grid: left where it was";
}

TEST_F(DanceFloor, SparkleRunsLastTenTimesASweepsRepeatsAndAnEmptyColourListColoursNothing) {
    DiscoPlay* d = Floor(9, -1, {});
    for (int draw = 0; draw < 40; ++draw) {
        // The repeats are cleared before each draw so that the number checked below comes from
        // this call.
        d->numPlay = 0;
        const int pattern = d->NextPattern();
        if (pattern == 2) {
            EXPECT_GE(d->numPlay, 49);
            EXPECT_LE(d->numPlay, 89);
            // A sweep leaves 4 to 8 repeats, which is 5 to 9 runs with the current one. Sparkle
            // makes ten times as many, 50 to 90, and so leaves 49, 59, 69, 79 or 89.
            EXPECT_EQ((d->numPlay + 1) % 10, 0);
        } else {
            EXPECT_GE(d->numPlay, 4);
            EXPECT_LE(d->numPlay, 8);
        }
    }
    for (int f = 0; f < 120; ++f) plat::Engine::Get().Step();
    EXPECT_EQ(d->m_tilesColoured, 0);
}

TEST_F(DanceFloor, ASweepColoursOneTilePerFrameInRowOrderSkippingEmptyCells) {
    DiscoPlay* d = Floor(9, 4, {{0, 1, 0, 1}});
    d->StopAllCoroutines();
    d->rdType = 0;
    d->numPlay = 1;
    // Every tile is painted black first, so a green value of 1 can only come from the sweep.
    for (auto& row : d->m_mesh)
        for (MeshRenderer* t : row)
            if (t) t->materials[0].color = {0, 0, 0, 1};
    d->m_tilesColoured = 0;
    d->SetEnabled(false);
    d->SetEnabled(true);  // restarts the patterns with the sweep set above
    const int before = d->m_tilesColoured;
    EXPECT_EQ(before, 1) << "the first tile at once";
    EXPECT_EQ(d->m_mesh[0][0]->materials[0].color.g, 1);
    EXPECT_EQ(d->m_mesh[0][1]->materials[0].color.g, 0);
    plat::Engine::Get().Step();
    EXPECT_EQ(d->m_mesh[0][1]->materials[0].color.g, 1) << "the next tile, one frame later";
    // One tile was coloured on enabling, one in the step above and six here, which makes 8. The
    // empty middle cell must not use up a frame, or the last tile would still be black.
    for (int f = 0; f < 6; ++f) plat::Engine::Get().Step();
    EXPECT_EQ(d->m_tilesColoured, 8) << "eight tiles, the empty middle skipped";
    EXPECT_EQ(d->m_mesh[2][2]->materials[0].color.g, 1);
}

}  // namespace
}  // namespace mh::test
