#pragma once
// Registers the platform's own component types with their serialised fields,
// so scene files can hold colliders, animators, particles and UI widgets.

namespace plat {

/// Safe to call more than once.
void RegisterPlatformComponents();

}  // namespace plat
