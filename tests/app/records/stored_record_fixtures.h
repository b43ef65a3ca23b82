#pragma once
// Byte fixtures of stored records, written field by field with rw::le::Writer.

#include "shared/le_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace relaywright::stored_fixture {

// The writer's bytes as a record of N bytes (a wrong size fails the test).
template <size_t N> std::array<uint8_t, N> fixture(const rw::le::Writer& w)
{
    EXPECT_EQ(w.size(), N) << "fixture size";
    std::array<uint8_t, N> out{};
    std::copy_n(w.data().begin(), std::min(N, w.size()), out.begin());
    return out;
}

// A fixed-width text field, whole (padding included).
template <size_t N> std::string text(const char (&field)[N]) { return std::string(field, N); }

} // namespace relaywright::stored_fixture
