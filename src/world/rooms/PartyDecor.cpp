/*
 * Animates the dance floor and the mirror ball. Waking up maps the child objects to a grid of
 * tiles, and enabling starts a coroutine that asks for a pattern, plays it once and asks again.
 * The grid has to exist before the coroutine walks it, since both sweeps and sparkles reach the
 * tiles through it. The mirror ball shares nothing with the floor and turns a little each frame.
 */
#include "rooms/PartyDecor.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "rooms/RoomModels.h"

namespace mh {

void DiscoPlay::Awake() {
    BuildGrid();
}

void DiscoPlay::BuildGrid() {
    // At least one column is kept because the column count is a divisor below and in the sweep;
    // zero rows simply leave the grid empty.
    const int rows = std::max(0, m_numRow), cols = std::max(1, m_numCol);
    m_mesh.assign(rows, std::vector<MeshRenderer*>(cols, nullptr));
    const auto& kids = transform()->children();
    if (kids.empty()) return;
    m_posTopLeft = kids[0]->position();
    int row = 0, col = 0;
    for (size_t i = 0; i < kids.size() && row < rows; ++i) {
        if (auto* tile = kids[i]->gameObject()->GetComponent<MeshRenderer>()) {
            m_mesh[row][col] = tile;
            kids[i]->SetPosition(m_posTopLeft + plat::Vec3(col * m_width, 0, -row * m_width));
        }
        ++col;
        // The child's index alone picks its cell: with 3 columns, child 4 lands in row 1, column
        // 1, one pitch right and one pitch back from the first child.
        if ((i + 1) % cols == 0) {
            ++row;
            col = 0;
        }
    }
}

int DiscoPlay::NextPattern() {
    if (numPlay <= 0) {
        rdType = plat::Random::Range(0, 3);
        numPlay = plat::Random::Range(5, 10);
        if (rdType == 2) {
            // Sparkles are short: ten flashes for each repeat of a sweep,
            // the first of them played now.
            numPlay = 10 * numPlay - 1;
            // Returning here skips the decrement below, as this flash is already counted: a draw
            // of 5 stores 49 and gives 50 flashes.
            return rdType;
        }
    }
    --numPlay;
    return rdType;
}

void DiscoPlay::OnEnable() {
    StartCoroutine(coPlayDisco());
}

void DiscoPlay::Colour(MeshRenderer* tile, const plat::Color& c) {
    if (!tile || tile->materials.empty() || !tile->materials[0].HasProperty("_Color")) return;
    tile->materials[0].color = c;
    ++m_tilesColoured;
}

plat::Routine DiscoPlay::coPlayDisco() {
    while (true) {
        const int pattern = NextPattern();
        if (m_listColor.empty()) {
            // Every path through the endless loop has to suspend, or the frame would never finish;
            // without colours this wait does it.
            co_await plat::WaitForSeconds(kSparkleSeconds);
            continue;
        }
        const int n = static_cast<int>(m_listColor.size());
        if (pattern == 2) {
            for (auto& row : m_mesh)
                for (MeshRenderer* tile : row)
                    if (tile) Colour(tile, m_listColor[plat::Random::Range(0, n)]);
            co_await plat::WaitForSeconds(kSparkleSeconds);
            continue;
        }
        const plat::Color c = m_listColor[plat::Random::Range(0, n)];
        const int rows = static_cast<int>(m_mesh.size());
        const int cols = rows ? static_cast<int>(m_mesh[0].size()) : 0;
        bool any = false;
        for (int k = 0; k < rows * cols; ++k) {
            // The reverse sweep counts down from the last cell: on a 3 x 3 floor, k = 0 gives cell
            // 8, which is row 2, column 2.
            const int cell = pattern == 1 ? rows * cols - 1 - k : k;
            MeshRenderer* tile = m_mesh[cell / cols][cell % cols];
            if (!tile) continue;  // an empty cell takes no frame
            Colour(tile, c);
            any = true;
            co_await plat::NextFrame();
        }
        // A floor with no tiles never suspended in the loop above, so it gives up one frame here.
        if (!any) co_await plat::NextFrame();
    }
}

void RotateDisco::Update() {
    plat::Transform* t = transform();
    const float degrees = m_speed * plat::Engine::Get().deltaTime();
    // Multiplying on the right turns the ball about its own axis rather than its parent's; at
    // speed 100, a 0.02 s frame adds 2 degrees.
    t->SetLocalRotation(t->localRotation() * plat::Quat::AngleAxis(degrees, plat::Vec3::forward()));
}

}  // namespace mh
