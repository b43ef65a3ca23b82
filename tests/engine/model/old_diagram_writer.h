/*
 * oldDiagramBytes wraps an OldDiagram in a writer whose bytes() appends everything to one buffer:
 * header, fixed part with its count words, then the variable part. Nothing written marks where a
 * section begins, so the order of writes and the version gates are the format itself. A count word
 * and the section it describes are written in different methods and must be changed together.
 * Helpers such as style, cell, object and symbol choose the record layout for the version, while
 * variablePart decides which sections exist.
 */
#pragma once
// A test-only writer of diagram files in the forms of versions 1.03 to 1.14:
// the fixed part and the sections each version holds, with the record
// layouts of its time, so the reader's version gates and upgrades can be
// checked on files of every version. Sections a fixture does not fill are
// written empty.

#include "engine/model/ladder_cells.h"
#include "shared/file_header.h"
#include "shared/le_codec.h"
#include "shared/records/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rw16::testing {

struct OldCell {
    int16_t rung = 1;
    uint8_t plane = 1;
    int16_t column = 1;
    int16_t symbol = 0;
    int16_t description = 0;
    int16_t wireText1 = 0;
    int16_t wireText2 = 0;
    uint8_t defect = 0;
};

// Lists hold just the entries to write, from element 0, with no unused leading entry. Their sizes
// become 16-bit counts, except logLines, which gets a 32-bit one.
struct OldDiagram {
    int16_t rungs = 3;
    int16_t columns = 4;
    std::array<rw::DisplayRecord, 3> display{};
    std::array<rw::SymbolSize, 3> symbolSizes{};
    // Stored points as they are kept: three per set before 1.09.
    std::vector<rw::POWERPOINT> powerPoints;
    std::vector<rw::XfmrPacked> transformers;
    std::vector<OldCell> cells;
    // Symbols by class type (the one field the fixtures need).
    std::vector<uint8_t> symbolClassTypes;
    std::vector<std::string> descriptions;
    std::vector<std::string> oldWireTexts; // before 1.08
    // Before 1.08 these are always written. From 1.08 they are written only if terminalStyleMark
    // is nonzero, though count word 28 still gives their number, so a fixture that fills them must
    // set the mark too.
    std::vector<std::string> idBoxTexts;
    std::vector<rw::DRAWINGOBJECT> drawingObjects;
    std::vector<rw::DRAWINGOBJECT> legendObjects;
    std::vector<rw::DRAWINGOBJECT> pictureObjects; // from 1.04, without a symbol
    std::vector<std::string> fonts{"Arial"};
    rw::FONTOPTIONS oldTerminalStyle{}; // before 1.08: the third style of the fixed part
    int16_t terminalStyleMark = 0;      // count word 29
    rw::FONTOPTIONS terminalStyle{};    // from 1.08, when marked
    // Element 0 is not written; channels 1 to 20 are.
    std::array<rw::SoundChannelRecord, 21> channels{}; // from 1.06
    std::vector<std::string> logLines;                 // from 1.12
};

class OldDiagramWriter {
public:
    // Keeps a reference to d, so the diagram must outlive the writer.
    OldDiagramWriter(float version, const OldDiagram& d) : v_(version), d_(d) {}

    std::vector<uint8_t> bytes()
    {
        out_.bytes(rw::FileHeader::make("Old diagram", rw::FileHeaderType::LadderDiagram, v_).encode());
        if (from(1.08f)) {
            out_.fill(0, 96);   // access block
            out_.fill(' ', 320); // owner text
        }
        out_.fill(' ', 150);
        countBlock();
        for (int i = 0; i < 2; ++i) style(rw::FONTOPTIONS{});
        // From 1.08 the third style is no longer here; terminalStyle goes near the end of the
        // variable part instead.
        if (!from(1.08f)) style(d_.oldTerminalStyle);
        out_.i16(d_.rungs);
        out_.i16(d_.columns);
        out_.fill(0, 8);
        for (const rw::DisplayRecord& r : d_.display) packed<rw::DisplayRecordPacked>(r);
        for (const rw::SymbolSize& s : d_.symbolSizes) packed<rw::SymbolSizePacked>(s);
        out_.fill(0, 2);
        variablePart();
        return out_.take();
    }

private:
    // Inclusive, and float on both sides: a writer made with 1.08f passes the 1.08f gate exactly,
    // with no rounding gap as against a double.
    bool from(float version) const { return v_ >= version; }

    template <class P, class W> void packed(const W& wide)
    {
        P p{};
        rw::narrow(wide, p);
        out_.bytes(p);
    }
    template <class W> void wide(const W& w) { out_.bytes(rw::encodeWide(w)); }

    void style(const rw::FONTOPTIONS& s)
    {
        if (from(1.11f)) wide(s);
        else packed<rw::FontOptionsPacked>(s);
    }

    // Sizes above 32767 do not fit: 40000 would be written as -25536.
    static int16_t count(size_t n) { return static_cast<int16_t>(n); }

    void countBlock()
    {
        // Index n holds count word n. Element 0 is a filler that keeps the numbering 1-based and
        // is not written.
        const std::array<int16_t, 34> w = {0,
                                           count(d_.powerPoints.size()),
                                           count(d_.transformers.size()),
                                           0,
                                           0,
                                           count(d_.symbolClassTypes.size()),
                                           0, 0, 0, 0, 0, 0, 0, 0,
                                           count(d_.descriptions.size()),
                                           0, 0,
                                           count(d_.drawingObjects.size()),
                                           0,
                                           count(d_.fonts.size()),
                                           0,
                                           count(d_.pictureObjects.size()),
                                           0,
                                           count(d_.legendObjects.size()),
                                           0, 0, 0, 0,
                                           count(d_.idBoxTexts.size()),
                                           d_.terminalStyleMark,
                                           0, 0, 0, 0};
        // Words a version lacks are left out, not zeroed, so later words move up. Version 1.03
        // skips eight of the 33 but writes two for word 16, giving 26 in all; 1.14 writes all 33.
        for (size_t n = 1; n <= 33; ++n) {
            if ((n == 10 || n == 11) && !from(1.05f)) continue;
            if ((n == 12 || n == 13) && !from(1.09f)) continue;
            if (n == 15 && !from(1.11f)) continue;
            if (n >= 20 && n <= 22 && !from(1.04f)) continue;
            if (n == 16 && !from(1.08f)) {
                out_.i16(count(d_.oldWireTexts.size()));
                out_.i16(count(d_.idBoxTexts.size()));
                continue;
            }
            // The ID-box count of these versions has already gone out beside word 16, so -7 here
            // exposes a reader that takes it from word 28.
            out_.i16(n == 28 && !from(1.08f) ? int16_t{-7} : w[n]); // ignored before 1.08
        }
    }

    // Writes a 16-bit length before each text but no number of texts; that must already stand in
    // the count block or, for log lines, just ahead of the call.
    void texts(const std::vector<std::string>& list)
    {
        for (const std::string& t : list) {
            out_.i16(count(t.size()));
            out_.text(t, t.size());
        }
    }

    // Fills a 1.14 cell and cuts it to its first 57 bytes for 1.05 to 1.13. The older 42-byte form
    // orders its fields differently, so it is filled by offset.
    void cell(const OldCell& c)
    {
        rw16::PackedCell current{};
        setCellValue(current, cellfield::kSymbolCode, c.symbol);
        setCellValue(current, cellfield::kWireIdText1, c.wireText1);
        setCellValue(current, cellfield::kWireIdText2, c.wireText2);
        setCellValue(current, cellfield::kDescriptionText, c.description);
        setCellValue(current, cellfield::kDefective, c.defect);
        if (from(1.14f)) return out_.bytes(current);
        if (from(1.05f)) return out_.bytes(std::span(current).first(57)); // the shared fields lie alike
        std::array<uint8_t, 42> old{};
        rw::le::storeI16(old.data(), c.symbol);
        rw::le::storeI16(old.data() + 12, c.wireText1);
        rw::le::storeI16(old.data() + 14, c.wireText2);
        rw::le::storeI16(old.data() + 20, c.description);
        old[28] = c.defect;
        out_.bytes(old);
    }

    // The V11 and V12 forms are the first 36 and 44 bytes of the 52-byte one.
    void object(const rw::DRAWINGOBJECT& o)
    {
        if (from(1.11f)) return wide(o);
        rw::DrawingObjectPacked p{};
        rw::narrow(o, p);
        // Versions 1.03 to 1.09 lose the last 16 bytes, so values a fixture sets in fields stored
        // there do not reach the file.
        out_.bytes(std::span(p).first(from(1.10f) ? 52 : 36));
    }

    // Apart from the class type, the whole record is zero.
    void symbol(uint8_t classType)
    {
        if (from(1.09f)) {
            rw::LadSymbolPacked s{};
            s[rw::LadSymbolOffset::ClassType] = classType;
            return out_.bytes(s);
        }
        std::array<uint8_t, 186> old{};
        old[75] = classType;
        out_.bytes(old);
    }

    void variablePart()
    {
        for (const rw::POWERPOINT& p : d_.powerPoints) {
            if (from(1.09f)) wide(p);
            else packed<rw::PowerPointPacked>(p);
        }
        for (const rw::XfmrPacked& t : d_.transformers) out_.bytes(t);
        // The cell count stands here, not in the count block. All addresses come first, then all
        // contents in the same order, which is the only link between them.
        out_.i16(count(d_.cells.size()));
        for (const OldCell& c : d_.cells) {
            out_.i16(c.rung);
            out_.u8(c.plane);
            out_.i16(c.column);
        }
        for (const OldCell& c : d_.cells) cell(c);
        for (uint8_t classType : d_.symbolClassTypes) symbol(classType);
        // One byte for each rung and column pair: the default 3 x 4 diagram gets 12.
        out_.fill(0, static_cast<size_t>(d_.rungs) * static_cast<size_t>(d_.columns)); // crossovers
        out_.fill(0, 20 * std::tuple_size_v<rw::PbAssignmentPacked>);
        if (from(1.11f)) wide(rw::ScriptStep{});
        texts(d_.descriptions);
        if (!from(1.08f)) {
            texts(d_.oldWireTexts);
            texts(d_.idBoxTexts);
        }
        for (const rw::DRAWINGOBJECT& o : d_.drawingObjects) {
            object(o);
            // Each grid reference directly follows its object, unlike the placement records of
            // picture objects, which come after all the objects.
            if (from(1.05f)) wide(rw::DrawingObjectGridReference{});
        }
        texts(d_.fonts);
        out_.fill(0, 8); // legend size
        for (const rw::DRAWINGOBJECT& o : d_.legendObjects) object(o);
        // Each early return ends the file after the last section its version has.
        if (!from(1.04f)) return;
        for (const rw::DRAWINGOBJECT& o : d_.pictureObjects) object(o);
        for (size_t i = 0; i < d_.pictureObjects.size(); ++i) wide(rw::MCSOBJECTINFO{});
        if (!from(1.05f)) return;
        // Strictly greater: a 1.05 file has no channels and ends here, as the later gates fail
        // too.
        if (v_ > 1.05f)
            for (int c = 1; c <= 20; ++c) wide(d_.channels[static_cast<size_t>(c)]);
        if (from(1.08f)) {
            wide(rw::WireLabelPage{});
            wide(rw::LabelTextFormat{});
            out_.fill(0, 3 * 8); // three empty documents
            // The same mark went out as count word 29, which tells a reader whether this style and
            // the ID-box texts follow.
            if (d_.terminalStyleMark != 0) {
                style(d_.terminalStyle);
                texts(d_.idBoxTexts);
            }
        }
        if (!from(1.12f)) return;
        out_.i32(static_cast<int32_t>(d_.logLines.size()));
        texts(d_.logLines);
        if (!from(1.13f)) return;
        out_.fill(0, 8 * 5 * 4);
        if (from(1.14f)) out_.i16(0);
    }

    float v_;
    const OldDiagram& d_;
    rw::le::Writer out_;
};

inline std::vector<uint8_t> oldDiagramBytes(float version, const OldDiagram& d)
{
    return OldDiagramWriter(version, d).bytes();
}

} // namespace rw16::testing
