/*
 * Checks the values the engine holds once its set-up has run: the diagram file header, the zoom
 * entries, the crossover options, and the probe and jumper-clip records. The records are raw
 * bytes, so small helpers find a picture's primitives by offset and read their fields as
 * little-endian numbers. The tests read engine-wide state without preparing it, so they count on
 * the defaults being in place. The last test changes a marker size and then runs the set-up again,
 * which puts the default back.
 */
#include "engine/display/crossover_options.h"
#include "engine/display/zoom_state.h"
#include "engine/model/file_signatures.h"
#include "engine/rw16.h"
#include "engine/simulation/probe_records.h"
#include "shared/le_codec.h"

#include <gtest/gtest.h>

using namespace rw16;
using rw::le::loadI32;
using rw::le::loadU16;

namespace {

// Red sits in the lowest byte, so rgb(0, 255, 0) is 255 << 8 = 65280.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Reads one 36-byte primitive in place: the kind in byte 0, eight 16-bit words from byte 4 and
// four 32-bit values from byte 20. Indexes are not checked, so keep word() below 8 and value()
// below 4. The view owns nothing and must not outlive its record.
struct PrimitiveView {
    const uint8_t* p;
    int kind() const { return p[0]; }
    int word(int i) const { return loadU16(p + 4 + 2 * i); }
    int32_t value(int i) const { return loadI32(p + 20 + 4 * i); }
};

PrimitiveView primitive(const ProbeRecord& r, int picture, int k)
{
    // Primitives lie 36 bytes apart, so k = 2 starts 72 bytes past the picture's offset.
    return {r.data() + kPicturePrimitiveOffset[picture] + 36 * static_cast<size_t>(k)};
}

int32_t pictureCount(const ProbeRecord& r, int picture) { return loadI32(r.data() + kPictureCountOffset[picture]); }

} // namespace

TEST(EngineSetUp, HeaderTemplateHasTheDiagramSignature)
{
    const auto bytes = diagramHeaderTemplate().encode();
    EXPECT_EQ(rw::le::loadText(bytes.data(), 70).substr(0, 52), "The Relaywright Ladder Diagram File, by ZPK Software");
    EXPECT_EQ(bytes[69], ' ');
    EXPECT_EQ(rw::le::loadI16(bytes.data() + 73), 1);
    // Compared as raw bits, so no rounding or tolerance enters the check.
    EXPECT_EQ(rw::le::loadU32(bytes.data() + 75), 0x3F91EB85u);
    EXPECT_EQ(rw::le::loadU32(bytes.data() + 129), 0x4640E62Cu);
}

TEST(EngineSetUp, DisplayEntriesAndCrossoverDefaults)
{
    EXPECT_EQ(zoomFactor(0), 0.0f);
    EXPECT_EQ(zoomFactor(1), 0.0f);
    EXPECT_EQ(zoomFactor(2), 1.0f);
    EXPECT_EQ(zoomFactor(3), 0.0f); // out of bounds reads as nothing
    for (int e = 0; e <= 2; ++e) EXPECT_EQ(zoomOrigin(e), 0);
    const std::array<uint8_t, 8> expected = {15, 15, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(crossoverOptions(), expected);
}

TEST(EngineSetUp, ProbeDefaultsDifferOnlyInColour)
{
    EXPECT_EQ(probeMarkers().colour, -1);
    EXPECT_EQ(probeMarkers().size, 8);
    EXPECT_EQ(jumperMarkers().colour, -1);
    EXPECT_EQ(jumperMarkers().size, 8);
    const int32_t colours[2] = {rgb(0, 255, 0), rgb(255, 0, 0)};
    for (int n = 0; n < 2; ++n) {
        const ProbeRecord& r = *probeRecord(n);
        // Seven 32-bit fields, the first 28 bytes of the record, start at zero.
        for (int v = 0; v < 7; ++v) EXPECT_EQ(loadI32(r.data() + 4 * v), 0);
        EXPECT_EQ(pictureCount(r, 0), 3);
        EXPECT_EQ(pictureCount(r, 1), 3);
        EXPECT_EQ(primitive(r, 0, 0).kind(), 2);
        EXPECT_EQ(primitive(r, 0, 0).word(2), 6);
        EXPECT_EQ(primitive(r, 0, 1).kind(), 11);
        EXPECT_EQ(primitive(r, 0, 1).word(0), 0x491D);
        EXPECT_EQ(primitive(r, 0, 2).word(2), 0x059F);
        EXPECT_EQ(primitive(r, 0, 1).value(1), colours[n]);
        EXPECT_EQ(primitive(r, 1, 0).value(0), rgb(255, 255, 255));
        EXPECT_EQ(primitive(r, 1, 2).value(1), rgb(100, 100, 255));
        EXPECT_EQ(primitive(r, 0, 3).kind(), 0); // room beyond the count stays empty
    }
    EXPECT_EQ(probeRecord(2), nullptr);
}

TEST(EngineSetUp, JumperClipsOneToFourHavePicturesTheRestAreZero)
{
    struct Clip {
        int n;
        int32_t colour, label, character;
    };
    const Clip clips[] = {{1, rgb(255, 0, 0), rgb(255, 255, 255), '1'},
                          {2, rgb(255, 0, 0), rgb(255, 255, 255), '2'},
                          {3, rgb(0, 255, 0), 0, '1'},
                          {4, rgb(0, 255, 0), 0, '2'}};
    for (const Clip& c : clips) {
        const ProbeRecord& r = *jumperRecord(c.n);
        EXPECT_EQ(pictureCount(r, 0), 5);
        EXPECT_EQ(pictureCount(r, 1), 5);
        EXPECT_EQ(primitive(r, 0, 0).value(0), c.colour);
        EXPECT_EQ(primitive(r, 0, 0).word(6), 0x0998);
        EXPECT_EQ(primitive(r, 0, 2).value(1), rgb(255, 255, 255));
        EXPECT_EQ(primitive(r, 0, 3).word(1), 30);
        EXPECT_EQ(primitive(r, 0, 4).kind(), 10);
        EXPECT_EQ(primitive(r, 0, 4).value(0), c.label);
        EXPECT_EQ(primitive(r, 0, 4).value(1), c.character);
        EXPECT_EQ(primitive(r, 1, 1).value(0), rgb(100, 100, 255));
        EXPECT_EQ(primitive(r, 1, 3).value(0), rgb(255, 255, 255));
        EXPECT_EQ(primitive(r, 1, 4).value(1), c.character);
    }
    // ASSERT ends the test at the first nonzero byte instead of reporting a failure for each byte
    // of the record.
    for (int n : {0, 5, 6, 7, 8})
        for (uint8_t b : *jumperRecord(n)) ASSERT_EQ(b, 0) << "clip " << n;
    EXPECT_EQ(jumperRecord(9), nullptr);
}

TEST(EngineSetUp, OnlyProcessAttachRunsTheSetUp)
{
    int32_t v[5] = {};
    // Moves the marker size off its default of 8. Without this, a set-up run by a wrong reason
    // code would go unnoticed.
    ACCESSPROBE(12, 20, v[0], v[1], v[2], v[3], v[4]);
    ASSERT_EQ(probeMarkers().size, 20);
    for (int reason : {0, 2, 3}) EXPECT_EQ(LIBMAIN(0, reason, 0), 0);
    EXPECT_EQ(probeMarkers().size, 20);
    EXPECT_EQ(LIBMAIN(0, 1, 0), 1);
    EXPECT_EQ(probeMarkers().size, 8);
}
