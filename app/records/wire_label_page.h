#pragma once
// The wire-label sheet record (`rw::WireLabelPage`, twips) as the program
// keeps it in its settings: the built-in sheet and the template name field.
// The sheet's checks, placement and template files are
// app/documents/label_page.h.

#include "shared/records/wire.h"

#include <string>

namespace relaywright {

// "Generic Labels": Letter, 6 × 8 labels of 1 × 0.5 inch with half an inch of
// tape below each, view mode 0.
rw::WireLabelPage GetDefaultLabelPage();

// The trimmed template name.
std::string labelTemplateName(const rw::WireLabelPage& page);
void setLabelTemplateName(rw::WireLabelPage& page, const std::string& name);

} // namespace relaywright
