#pragma once
// The wire-labels document (document 1): not typed but built from the
// project's label sheet, label text format and wire-number label counts,
// which the engine keeps with the diagram; the document itself is never
// saved. It holds its pages of text frames (wire_labels_layout.h) and is
// drawn by our own page painter, on screen by its read-only view
// (wire_labels_view.h) and for the preview and printing through its pages
// (installed as document 1's pages source). Without a label template it shows
// a grey placeholder page; the caption above it names the template.
//
// Label outlines are one pixel (15 twips) wide on screen; the pages printed
// keep them only with the "Label Alignment" switch: the preview and printing
// take a copy whose outlines are set to 0 (the frames' borders), so the
// screen never loses its own.

#include "app/documents/wire_labels_layout.h"

#include "shared/records/wire.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QPainter;

namespace relaywright {

class DocumentPages;

struct WireLabelsDocument {
    enum class Shows { Nothing, Placeholder, Labels };
    Shows shows = Shows::Nothing;
    std::string caption;             // lblDocumentName
    int32_t pageWidth = 12240;       // the pane's page, twips
    int32_t pageHeight = 15840;
    int32_t background = 0xFFFFFF;   // RGB
    rw::WireLabelPage page{};        // the sheet the labels were built on
    rw::LabelTextFormat format{};
    std::vector<WireLabelPageFrames> pages;
    int32_t outlineWidth = 15;       // twips; 0: no outlines
    bool hidden = false;             // while a build fills it
    bool built = false;              // LabelsDocumentBuilt
};

// The program's one wire-labels document.
WireLabelsDocument& wireLabelsDocument();
// The view's refresh, run after every change (empty: no view); answers the
// one it replaces.
std::function<void()> setWireLabelsViewRefresh(std::function<void()> refresh);

// The "Label Alignment" command-line switch as a number (absent: 0).
int32_t labelAlignmentSwitch();

// Clears the contents (no pages, nothing shown); the caption stays.
void ClearWireLabelsDocument();
// "Label Template - " + the trimmed name, or "No Label Template Specified".
void ShowLabelTemplateCaption(const std::string& templateName);
// The grey placeholder page that asks for a template.
void ShowNoLabelTemplateText();
// Builds the labels from the engine's label counts onto `page` in `format`
// from the first sheet's start position: -1 when built, 0 when the build
// stopped (the sheet places no cell, an error, a damaged count) after saying
// why. With `showProgress` the progress window "Applying Wire Numbers..."
// shows for at least half a second; the main window is disabled meanwhile.
int32_t BuildWireLabelsDocument(const rw::WireLabelPage& page, const rw::LabelTextFormat& format, int32_t startColumn,
                                int32_t startRow, bool showProgress);

// The engine's label count records, in index order.
std::vector<WireLabelRecord> readWireLabelRecords();

// Draws page `page` (from 0) of `document` with the painter in twips and its
// origin at the paper's top-left corner: paper, frames, outlines and texts.
void paintWireLabelsPage(QPainter& painter, const WireLabelsDocument& document, int32_t page);
// One frame: its text in the format and colour (clipped by the frame), then
// its outline `outlineWidth` twips wide inside it (none for 0).
void paintWireLabelFrame(QPainter& painter, const rw::LabelTextFormat& format, const WireLabelFrame& frame,
                         int32_t outlineWidth, const QColor& textColour);
// The labels' texts, one a label in page order, a label's lines joined by a
// blank (the exports other than PDF); none without labels.
std::vector<std::string> wireLabelTexts(const WireLabelsDocument& document);
// The number of pages the document shows (the placeholder is one).
int32_t wireLabelsPageCount(const WireLabelsDocument& document);

// The document's pages for the preview and printing: a copy with the label
// sheet's paper and orientation, outlines only with "Label Alignment";
// nullptr when it shows nothing. Document 1's pages (documentPages) unless a
// source is installed.
std::unique_ptr<DocumentPages> wireLabelsPrintPages();

} // namespace relaywright
