// No test reads or writes the player's own data folder.
#include "support/ScratchPlayerData.h"

namespace {
mh::test::ScratchPlayerData kScratchPlayerData;
}  // namespace
