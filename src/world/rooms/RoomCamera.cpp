/*
 * Routes the rooms' camera requests to an installed camera, or failing that to the scene's
 * handler. One static pointer holds the installed camera; it is not owned, so it must be removed
 * with a null Install before it is destroyed.
 */
#include "rooms/RoomCamera.h"

#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "ui/CameraHandler.h"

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
    if (RoomCamera* camera = Get())
        camera->LookAtTarget(target, size, false, false, offsetZ, 1);
    else if (CameraHandler* handler = CameraHandler::Find())
        handler->LookAtTarget(target, size, false, false, offsetZ, 1);
}

float RoomCamera::Zoom(int i) {
    // Clamps to the two valid indexes, so -3 reads the nearest bound and 7 the farthest.
    i = i <= 0 ? 0 : 1;
    if (RoomCamera* camera = Get()) return camera->ZoomBound(i);
    if (CameraHandler* handler = CameraHandler::Find()) return handler->ZoomBounds[i];
    return kDefaultZoomBounds[i];
}

void SelectRoom(Room* room) {
    if (!room) return;
    // The scene's camera flies there first and then opens the room or its lock.
    if (!RoomCamera::Get())
        if (CameraHandler* handler = CameraHandler::Find()) {
            handler->OnSelectedRoom(room);
            return;
        }
    if (room->m_isOpen) {
        room->OnSelected();
    } else if (LockRoom* lock = room->m_lock.get()) {
        lock->OnSelected();
    }
}

}  // namespace mh
