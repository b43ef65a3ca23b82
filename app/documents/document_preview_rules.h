#pragma once
// The rules of the document print preview (frmDocumentPrintPreview), apart
// from its window: its placement in the settings, the page picture's place
// and the zoom it is drawn at, the pages a print takes, and the texts of its
// panels. Lengths in twips unless said otherwise.

#include "app/printing/printers.h"
#include "app/settings/settings.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace relaywright {

// The preview's placement (app/dialogs/form_placement.h, the centred one) in
// the main settings file.
inline constexpr const char* kDocumentPreviewSection = "Document Print Preview";

// The page area: the window's inner size less the information panel's width
// across and less the print button's height and 480 down (never below 0).
QSize previewPageArea(QSize inner, int32_t infoPanelWidth, int32_t buttonHeight);
// The page picture in the page area for a printer page; nullopt when a
// computed size is below 1 (the picture stays as it was).
std::optional<QRect> previewPictureRect(QSize area, QSize page);
// The zoom (percent of the page's real size) the page is drawn at in the
// picture; nullopt when it would be drawn below 10 % across.
std::optional<int32_t> previewZoom(QSize picture, QSize page);

// The pages (from 1) a print takes: all, or from the smaller to the larger field.
std::pair<int32_t, int32_t> previewPrintRange(bool all, int32_t from, int32_t to, int32_t pageCount);
// A page field's value held to 1..page count.
int32_t heldPageField(int32_t value, int32_t pageCount);
// "Page n of m".
std::string previewPageText(int32_t page, int32_t pageCount);

// The paper of a printer's settings as it lies, in twips (Letter when the
// paper number is not known).
QSize printerPaperTwips(const PrinterProperties& properties);

} // namespace relaywright
