#pragma once
// Titles and the diagram file header the engine writes and compares.

#include "shared/file_header.h"

namespace rw16 {

inline constexpr const char* kProgramTitle = "The Relaywright";
inline constexpr const char* kErrorTitle = "The Relaywright [Error]";
inline constexpr const char* kDiagramFileTitle = "The Relaywright Ladder Diagram File, by ZPK Software";
inline constexpr float kDiagramFileVersion = 1.14f;

// The header template built at set-up: type 1, version 1.14, zeros, tag.
const rw::FileHeader& diagramHeaderTemplate();

} // namespace rw16
