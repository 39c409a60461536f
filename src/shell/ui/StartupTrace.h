#pragma once
// The start-up steps the game took (boot, scene loads, the world shown), in
// order, for the headless run to print and for tests.

#include <string>
#include <vector>

namespace mh {

struct StartupTrace {
    static void Add(std::string step);
    static const std::vector<std::string>& Steps();
    static void Clear();
};

}  // namespace mh
