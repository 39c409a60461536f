/*
 * Goes through text: to_chars writes the shortest digits that give the float back, from_chars
 * reads them as a double; NaN and infinities become 0.
 */
#include "core/JsonFields.h"

#include <charconv>

namespace mh::JsonFields {

double FloatForJson(float f) {
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, res.ptr, d);
    return d;
}

}  // namespace mh::JsonFields
