#pragma once
// The rules of the two event worlds' scenes that need no scene objects: the
// tree's look and fence for a machine rank, what a popup refresh does to the
// tree, where the n-th candy sits on the table, which gift box or apple an
// opening takes, and the watch-ads offer's money roll. The scene controllers
// (events/ChristmasEvent, events/HeavenEvent) and the tests share them.

#include <cstddef>
#include <vector>

#include "core/BigNumber.h"

namespace mh {

class DrawSource;

namespace scenerules {

/// The look shown at `rank` in a list of `count` looks: rank - 1, kept
/// within the list (the last look for a rank above it; 0 for an empty list).
int LookIndex(int rank, int count);
/// The fence mesh shown at `rank`: rank / 2, kept within a list of `count`.
int FenceIndex(int rank, int count);

/// What a refresh of the machine popup with `rank` does to a tree showing `shown`.
struct TreeChange {
    int rank = 1;              ///< the rank shown afterwards (never lower than before)
    bool grows = false;        ///< a higher rank
    bool growState = false;    ///< ranks 3 and 6 play their grow state at once
    bool fenceBounce = false;  ///< an even new rank bounces the fence
};
TreeChange RefreshTree(int shown, int rank);

/// Where the n-th candy on the table (from 0) sits with `slots` table slots
/// and `layers` layers: slot n mod S, raised `layerHeight` per layer up to
/// the last layer, hidden from layers x S on.
struct CandyPlace {
    int slot = 0;
    float raise = 0;
    bool hidden = false;
};
CandyPlace PlaceCandy(int n, int slots, int layers, float layerHeight = 0.1f);

/// The entry an opening takes: a uniform pick among the `available` entries
/// from index 1 on, or entry 0 when none of them is. One draw when there
/// is a choice, none otherwise.
std::size_t PickFromOne(const std::vector<bool>& available, DrawSource& draw);

/// The watch-ads money multiplier: the weighted draw over `weights` giving
/// its entry of `values`; 1 when every weight is 0 (or the lists are short).
double MoneyBonus(const std::vector<int>& weights, const std::vector<double>& values,
                  DrawSource& draw);
/// The watch-ads money: multiplier x (L mod 100 + 1) at unit L / 100 + 1.
BigNumber MoneyRoll(double bonus, int machineLevel);

}  // namespace scenerules
}  // namespace mh
