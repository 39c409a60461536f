/*
 * Gives the rooms one installed camera to talk to and sends a tap to the room or to its lock. With
 * no camera installed, Look does nothing and Zoom answers from the default bounds.
 */
#include "rooms/RoomCamera.h"

#include "rooms/LockRoom.h"
#include "rooms/Room.h"

namespace mh {
namespace {
RoomCamera*& Installed() {
    static RoomCamera* camera = nullptr;
    return camera;
}
}  // namespace

RoomCamera* RoomCamera::Get() {
    return Installed();
}

void RoomCamera::Install(RoomCamera* camera) {
    Installed() = camera;
}

void RoomCamera::Look(const plat::Vec3& target, float size, float offsetZ) {
    if (RoomCamera* camera = Get()) camera->LookAtTarget(target, size, false, false, offsetZ, 1);
}

float RoomCamera::Zoom(int i) {
    // Folds the index to 0 or 1 before it is used on the array: -3 becomes 0 and 7 becomes 1.
    i = i <= 0 ? 0 : 1;
    RoomCamera* camera = Get();
    return camera ? camera->ZoomBound(i) : kDefaultZoomBounds[i];
}

void SelectRoom(Room* room) {
    if (!room) return;
    if (room->m_isOpen) {
        room->OnSelected();
    } else if (LockRoom* lock = room->m_lock.get()) {
        lock->OnSelected();
    }
}

}  // namespace mh
