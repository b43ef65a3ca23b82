// Loads the engine as the program does, through its shared library and header.

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(EngineExports, VersionAndReferenceZoomAfterLoad)
{
    // The version is compared as one whole number, 1603. Slot 2 must hold the reference zoom of
    // 1.0 with no setter called first, while slots 0 and -1 both read 0.
    EXPECT_EQ(GETDLLVERSION(), 1603);
    EXPECT_EQ(GETSCREENZOOMVALUE(2), 1.0f);
    EXPECT_EQ(GETSCREENZOOMVALUE(0), 0.0f);
    EXPECT_EQ(GETSCREENZOOMVALUE(-1), 0.0f);
    EXPECT_EQ(GETXOVERBOXSIZE(0), 15);
    EXPECT_EQ(GETXOVERBOXSIZE(1), 15);
    EXPECT_EQ(GETXOVERBOXSIZE(7), 0);
}

TEST(EngineExports, OnlyTheDeclaredFunctionsAreVisible)
{
    // RTLD_NOLOAD yields a handle only when the library is already in the process, so the lookups
    // test the linked copy. It still adds a reference, which dlclose gives back.
    void* lib = dlopen("librw16.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(dlsym(lib, "GETDLLVERSION"), nullptr);
    // The mangled name of rw16::runEngineSetUp(); a null result shows that internal C++ functions
    // stay hidden.
    EXPECT_EQ(dlsym(lib, "_ZN4rw1614runEngineSetUpEv"), nullptr);
    dlclose(lib);
}

TEST(EngineExports, PointGeometry)
{
    const int32_t box[4] = {10, 20, 29, 40}; // h = 20 \ 2 = 10
    int32_t pts[12];
    // Six x, y pairs go out. The middle x is 20, where a truncated mean of 10 and 29 would be 19.
    GETSYMBOLCONNECTIONPOINTS(box, 1, pts);
    const int32_t horizontal[12] = {10, 40, 10, 30, 10, 20, 29, 20, 29, 30, 29, 40};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pts[i], horizontal[i]) << i;
    GETSYMBOLCONNECTIONPOINTS(box, 0, pts);
    const int32_t vertical[12] = {10, 20, 20, 20, 29, 20, 29, 40, 20, 40, 10, 40};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pts[i], vertical[i]) << i;

    const int32_t p[2] = {0, 0}, q[2] = {3, 4};
    EXPECT_DOUBLE_EQ(GETDISTANCE(p, q), 5.0);
    int32_t r[2];
    // The distance is a whole number of pixels; beyond Q and behind P alike.
    const struct {
        int32_t distance;
        // Coordinates round to nearest: distance 2 gives (1.2, 1.6), stored as (1, 2).
        int32_t x, y;
    } along[] = {{5, 3, 4}, {2, 1, 2}, {7, 4, 6}, {-5, -3, -4}};
    for (const auto& c : along) {
        GETPOINTONLINE(p, q, c.distance, r);
        EXPECT_EQ(r[0], c.x) << c.distance;
        EXPECT_EQ(r[1], c.y) << c.distance;
    }
    // Equal points give no direction, so the point itself comes back.
    GETPOINTONLINE(p, p, 3, r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
}

TEST(EngineExports, LastFlowBitLooksAtBitsSixtyDownToOne)
{
    EXPECT_EQ(GETLASTFLOWBIT(0, 0), 0);
    EXPECT_EQ(GETLASTFLOWBIT(1, 0), 0);               // bit 0 is no source
    EXPECT_EQ(GETLASTFLOWBIT((1 << 3) | (1 << 17), 0), 17);
    // The second argument carries the upper 32 bits: 28 + 32 = 60.
    EXPECT_EQ(GETLASTFLOWBIT(0, 1 << 28), 60);        // bit 60
    EXPECT_EQ(GETLASTFLOWBIT(0, static_cast<int32_t>(0xE0000000u)), 0); // bits 61..63 ignored
}
