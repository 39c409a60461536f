/*
 * Collects the step texts in one process-wide list, in call order.
 */
#include "ui/StartupTrace.h"

namespace mh {
namespace {
std::vector<std::string>& All() {
    // Created on first use, so a step can be added even during static initialisation.
    static std::vector<std::string> steps;
    return steps;
}
}  // namespace

void StartupTrace::Add(std::string step) {
    All().push_back(std::move(step));
}

const std::vector<std::string>& StartupTrace::Steps() {
    return All();
}

void StartupTrace::Clear() {
    All().clear();
}

}  // namespace mh
