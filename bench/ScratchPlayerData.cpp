// No benchmark reads or writes the player's own data folder.
#include "../tests/support/ScratchPlayerData.h"

namespace {
mh::test::ScratchPlayerData kScratchPlayerData;
}  // namespace
