#pragma once
// The view commands of the text documents: view mode (View 1140..1142,
// popup 239..241), zoom (1149..1159, popup 248..258), the measurement unit
// (1146, 1147), a new page or section (1174, 1175, popup 264, 265) and the
// page set-up (File 1110). The view of a document (its mode and zoom) belongs
// to its content and travels with it; the settings read and write the three
// view modes through `DocumentViewMode`.

#include <cstdint>

namespace relaywright {

// Normal (0), page layout (2) or floating text (3, at zoom 100). Leaving page
// layout ends header and footer editing. `refreshButtons` runs the header
// and footer button refresh of the View menu's commands.
void SetDocumentViewMode(int32_t document, int32_t mode, bool refreshButtons = true);
void SetDocumentZoom(int32_t document, int32_t zoomPercent);
// 0 US standard (inches), 1 metric: the program's measurement scale and the rulers' unit.
void SetDocumentMeasurementUnits(int32_t scale);
// Back to the body, then the selection replaced by a page break: the rest of
// the paragraph starts the next page. One section per document: a new
// section is a new page.
void InsertDocumentPageBreak(int32_t document);
// File > Page Setup: the page options dialog over the document's page;
// a page that changes marks the diagram modified.
void ShowDocumentPageSetup(int32_t document);

// The view mode of document 0, 2 or 3 (0 for any other), and setting it
// without a refresh of the menus (the settings at start-up).
int32_t DocumentViewMode(int32_t document);
void SetDocumentViewModeValue(int32_t document, int32_t mode);

} // namespace relaywright
