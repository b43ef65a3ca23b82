#pragma once
// Selection arithmetic of drawing-layer objects: status tests and counts, the
// rubber-band relation code, and moving objects.

#include "platform/gdi/gdi_types.h"
#include "shared/records/drawing_object.h"

#include <cstdint>
#include <span>

namespace rw16 {

// Relation codes of the rubber-band test besides the axis sums.
inline constexpr int32_t kPointInBand = -1;
inline constexpr int32_t kLineInsideBand = 10;
inline constexpr int32_t kLineMeetsBand = 2;

// Status 1 or 2.
bool isSelected(const rw::DRAWINGOBJECT& object);
int32_t countSelected(std::span<const rw::DRAWINGOBJECT> objects);
// 0 when the band does not catch the object; otherwise a code (10 a line lying
// wholly inside, -1 a point inside, h + v for the other types).
int32_t rubberBandCode(const rw::DRAWINGOBJECT& object, gdi::POINT corner1, gdi::POINT corner2);
// Moves the object's points by (dx, dy): corners, an arc's or chord's third
// and fourth points, a polyline's packed points.
void moveObjectBy(rw::DRAWINGOBJECT& object, int32_t dx, int32_t dy);

} // namespace rw16

namespace rw16 {

// Widens the box (left, top, right, bottom) by the object's points: one for a
// point object, a polyline's unpacked points, else both corners.
void widenByObjectPoints(gdi::RECT& box, const rw::DRAWINGOBJECT& object);
// Every object of the group (> 0) gets the status; answers how many.
int32_t setGroupStatus(std::span<rw::DRAWINGOBJECT> objects, int32_t group, int32_t status);
// Removes the group container of set 0 (the last object of status 4).
void deleteGroupContainer();
// Appends the container around the objects of status 2 of set 0 for the window.
void createGroupContainer(int32_t window);
// `Flags` bit 0.
bool isLocked(const rw::DRAWINGOBJECT& object);

} // namespace rw16
