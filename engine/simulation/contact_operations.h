#pragma once
// Moving the contacts and switches that belong to a coil, load, motor,
// control head or switch group: each move changes the child's picture and,
// unless a defect holds the contact, its conductor in the flow map. The
// break-before-make steps over the circuit-run lists open everything before
// anything closes, and check for a short after the closing.

#include "engine/model/ladder_joints.h"

#include <cstdint>

namespace rw16 {

// The four directions of a move: NC contacts open and NO contacts close when
// activated, and back when de-activated.
enum class ContactMove { ActivateNC, ActivateNO, DeactivateNC, DeactivateNO };

// `LoadSwitchState`, the status word of a load or push-to-test indicator.
inline constexpr int32_t kLoadOff = 0;
inline constexpr int32_t kLoadJustDeEnergized = 1;
inline constexpr int32_t kLoadNOReturned = 5;
inline constexpr int32_t kLoadOn = 6;
inline constexpr int32_t kLoadJustEnergized = 7;
inline constexpr int32_t kLoadNCOperated = 11;

// Results of the switch routines (bits).
inline constexpr int32_t kSwitchDelayRunning = 1;
inline constexpr int32_t kSwitchMoved = 2;

// The conductor at the symbol's centre (map point 1) of the cell.
void setCentreConductor(CellAddress at, uint8_t value);

// 1 when a child of the parent with the reaction type moved, else 0.
int32_t moveAuxiliaryContacts(ContactMove move, CellAddress parent, int32_t reaction);
// The children of a multi-position control head for position p.
int32_t moveMultiPositionContacts(ContactMove move, CellAddress head, int32_t position);
// The switches of a load or motor, timed from the parent's start times.
int32_t moveSwitches(ContactMove move, CellAddress parent, int32_t reaction, float now);
// Every switch of the group; sets kSwitchMoved in `moved` and answers -1 when
// a member was acted on.
int32_t moveSwitchGroup(ContactMove move, int32_t group, int32_t& moved);

void openContacts(int32_t list);
void closeContacts(int32_t list, int32_t& shortFlag);
int32_t openSwitches(int32_t list, float now);
int32_t closeSwitches(int32_t list, float now, int32_t& shortFlag);
int32_t openMotorSwitches();
int32_t closeMotorSwitches(int32_t& shortFlag);

} // namespace rw16
