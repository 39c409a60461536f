/*
 * Returns the installed table, or else copies rows from FileManagers, dropping any past the 50th.
 */
#include "core/BaseStatsSource.h"

#include "core/FileManagers.h"

namespace mh {

BaseStatsArray BaseStatsSource::Get() {
    if (Installed()) return *Installed();
    BaseStatsArray out{};
    const std::vector<BigNumber> table = FileManagers::GetBaseStats();
    for (size_t i = 0; i < out.size() && i < table.size(); ++i) out[i] = table[i];
    return out;
}

}  // namespace mh
