#pragma once
// The two diagram information reports, printed straight to the current
// printer while a progress window shows "Printing Diagram Information":
// - technical (landscape): file, size, drawing objects, fonts and every entry
//   of the diagram's symbol table;
// - general (portrait): power, symbol counts per class type, every placed
//   relay, motor, horn, indicator, push button, multi-position switch and
//   counter with its state, delays and assigned contacts, then the modules.

#include <cstdint>

namespace relaywright {

enum DiagramReportKind : int32_t { kTechnicalReport = 0, kGeneralReport = 1 };

// Tools menu 218 (kind 0) and 219 (kind 1); other kinds do nothing. Without a
// current printer it only says so. Both menu items are disabled while the
// report prints and enabled again afterwards.
void PrintDiagramInformation(int32_t kind);

// 1 printed, 0 stopped by an error (shown as a message).
int32_t PrintDiagramTechnicalInformation();
int32_t PrintDiagramGeneralInformation();

} // namespace relaywright
