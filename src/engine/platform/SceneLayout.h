#pragma once
// A number that changes whenever an object or a component is created, marked
// for destruction or removed, an object changes layer or moves to another
// scene. A cache of "every component of a type in the loaded scenes" compares
// it to know it is stale (activation is not part of it: such a cache checks that per use). It
// only ever grows, across Engine::Reset too, so a cache from an earlier engine
// is never taken for current.

#include <cstdint>

namespace plat {

std::uint64_t SceneLayoutVersion();
void TouchSceneLayout();

}  // namespace plat
