#pragma once
// The actions of a panel button or an action link performed on the running
// circuit (power state 1): each entry in order closes or opens a breaker,
// steps or sets a switch or contact, presses a pushbutton head (held in while
// the mouse button stays down, released by the run's passes) or steps a
// multi-position head; a switch or breaker group is pressed once per run of
// actions. Every entry ends in one simulation pass; a short trips the main
// breaker and the later entries are not run. Entries whose cell lies outside
// the diagram are skipped.

#include "shared/records/panel.h"

namespace relaywright {

void PerformPanelButtonActions(const rw::PBASSIGNMENT& record);

} // namespace relaywright
