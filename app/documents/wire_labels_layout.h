#pragma once
// Where the wire labels go: the frames of the wire-labels document, page by
// page, for a label sheet, a list of label texts with their counts and the
// first sheet's start position. Plain logic; the labels document
// (wire_labels_document.h) builds with it and draws what it answers.
//
// The walk over a sheet is the placement rule of the label sheet
// (label_page.h) with one difference: a row ends when the next label (its
// label width alone, not its cell with the tapes) would pass the right
// margin. The row and column counters run on across pages, positions before
// the start position get no frame, and from it on every position of every
// page gets one: the rest of the last page holds empty frames. Each record's
// text is fitted once, when the record is taken.
//
// Mends: a sheet that places no cell ends the build at once (it could never
// place a label); the progress never passes 100; a build stops after
// kMostWireLabelPages pages, so counts read from a damaged diagram cannot keep
// it going for ever.

#include "shared/records/wire.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

// One text frame of the labels document, in twips on its page.
struct WireLabelFrame {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool tape = false;     // the tape frame around a label (the alignment aid)
    std::string text;      // the fitted text, lines joined by CR LF; empty frame: ""
    int32_t offset = 0;    // the distance above the text
    bool operator==(const WireLabelFrame&) const = default;
};
using WireLabelPageFrames = std::vector<WireLabelFrame>;

// A label count record as the build reads it: its text fills `count`
// consecutive labels (a count below 1 passes the record over).
struct WireLabelRecord {
    std::string text;
    int32_t count = 0;
};

// The fitting of one record's text: its fitted text and offset.
using WireLabelFitter = std::function<void(const std::string& text, int32_t& offset, std::string& fitted)>;
// The progress of a build in percent (0..100), once per filled position.
using WireLabelProgress = std::function<void(int32_t percent)>;

// The most pages a build makes (2500 labels, one to a sheet).
inline constexpr size_t kMostWireLabelPages = 2500;

struct WireLabelsLayout {
    std::vector<WireLabelPageFrames> pages;
    // The build ended without its labels: the sheet places no cell, or the
    // labels would need more than kMostWireLabelPages pages.
    bool stopped = false;
};

// The sum of the counts above 0.
int64_t totalWireLabels(const std::vector<WireLabelRecord>& records);

// The frames of the labels document. `alignmentAid`: the "Label Alignment"
// switch is on, so each label with tapes gets a tape frame (cell size) under it.
WireLabelsLayout layOutWireLabels(const rw::WireLabelPage& page, const std::vector<WireLabelRecord>& records,
                                  int32_t startColumn, int32_t startRow, bool alignmentAid,
                                  const WireLabelFitter& fit, const WireLabelProgress& progress = {});

} // namespace relaywright
