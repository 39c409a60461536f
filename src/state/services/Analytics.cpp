#include "services/Analytics.h"

namespace mh {
namespace {

Analytics*& Installed() {
    static Analytics* sink = nullptr;
    return sink;
}

}  // namespace

Analytics& Analytics::Get() {
    static Analytics nothing;
    Analytics* s = Installed();
    return s ? *s : nothing;
}

void Analytics::Install(Analytics* sink) {
    Installed() = sink;
}

}  // namespace mh
