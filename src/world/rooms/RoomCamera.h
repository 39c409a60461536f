#pragma once
// What the rooms and their objects ask of the camera: fly to a point at a
// zoom, and the two zoom bounds. By default the scene's CameraHandler answers;
// tests (or another camera) install their own here. Without either the
// flights are skipped and the bounds are the camera's defaults.

#include "platform/Math.h"

namespace mh {

class Room;

class RoomCamera {
  public:
    virtual ~RoomCamera() = default;

    /// The installed camera, or null.
    static RoomCamera* Get();
    /// Installs `camera` (not owned); null removes it.
    static void Install(RoomCamera* camera);

    /// Flies to `target` at orthographic size `size`, adding the room's depth
    /// offset `offsetZ`, over `timeMove` seconds of real time.
    virtual void LookAtTarget(const plat::Vec3& target, float size, bool event, bool isHight,
                              float offsetZ, float timeMove) = 0;
    /// ZoomBounds[i]: 0 the nearest zoom, 1 the farthest.
    virtual float ZoomBound(int i) const = 0;

    /// The camera's default bounds, used without a camera.
    static constexpr float kDefaultZoomBounds[2] = {10, 85};
    /// Flies through the installed camera; nothing without one.
    static void Look(const plat::Vec3& target, float size, float offsetZ);
    static float Zoom(int i);
};

/// A tap on a room: the scene's CameraHandler.OnSelectedRoom when there is
/// one (it flies there first), else at once: the room's popup when the room
/// is open, or its lock's offer. Nothing for a null room.
void SelectRoom(Room* room);

}  // namespace mh
