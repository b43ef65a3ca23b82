#pragma once
// The 256-byte colour scheme record: its fields, its little-endian layout and
// the built-in default scheme. Header-only so the generator of the scheme file
// (data/schemes) writes with the same layout the program reads.

#include "shared/le_codec.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace relaywright {

inline constexpr std::size_t kColorSchemeSize = 256;
inline constexpr std::size_t kColorSchemeNameLength = 48;
inline constexpr float kColorSchemeTag = 12345.543f;
inline constexpr float kColorSchemeVersion = 1.0f;
inline constexpr const char* kDefaultColorSchemeName = "Relaywright Traditional";

using ColorSchemeBytes = std::array<uint8_t, kColorSchemeSize>;

// Colours are red in the low byte, green, blue; the top bit names a system colour.
constexpr int32_t rgbColour(int32_t red, int32_t green, int32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

// The fixed palette the colour numbers 0 to 15 stand for.
inline constexpr std::array<int32_t, 16> kBasicColours = {
    rgbColour(0, 0, 0),       rgbColour(0, 0, 128),     rgbColour(0, 128, 0),     rgbColour(0, 128, 128),
    rgbColour(128, 0, 0),     rgbColour(128, 0, 128),   rgbColour(128, 128, 0),   rgbColour(192, 192, 192),
    rgbColour(128, 128, 128), rgbColour(0, 0, 255),     rgbColour(0, 255, 0),     rgbColour(0, 255, 255),
    rgbColour(255, 0, 0),     rgbColour(255, 0, 255),   rgbColour(255, 255, 0),   rgbColour(255, 255, 255)};

struct ColorScheme {
    std::string Name;      // as stored: up to 48 characters, blank-padded in the record
    float Version = 0;
    std::array<int32_t, 16> Palette{};
    int32_t Background = 0;
    std::array<int32_t, 5> LabelBoxFills{};
    std::array<int32_t, 5> LabelBoxTexts{};
    int32_t TerminalIdBox = 0;
    int32_t WireNumberBox = 0;
    int32_t DescriptionBox = 0;
    int32_t SolidOutline = 0;
    int32_t DottedOutline = 0;
    int32_t ConnectingLines = 0;
    int32_t HighlightFill = 0;
    int32_t Highlight1 = 0;
    int32_t TransformerLabel = 0;
    std::array<int32_t, 4> FurtherColours{};
    int32_t DrawingObjects = 0;
    std::array<int32_t, 3> Highlights2To4{};
    std::array<int32_t, 4> HighlightFills{};
    std::array<uint8_t, 8> NotSet{};
    float Tag = 0;

    bool operator==(const ColorScheme&) const = default;
};

// Every colour field in record order, for code that treats them alike.
template <class Scheme, class Visit>
void forEachSchemeColour(Scheme& s, Visit visit)
{
    for (auto& c : s.Palette) visit(c);
    visit(s.Background);
    for (auto& c : s.LabelBoxFills) visit(c);
    for (auto& c : s.LabelBoxTexts) visit(c);
    for (auto* c : {&s.TerminalIdBox, &s.WireNumberBox, &s.DescriptionBox, &s.SolidOutline, &s.DottedOutline,
                    &s.ConnectingLines, &s.HighlightFill, &s.Highlight1, &s.TransformerLabel})
        visit(*c);
    for (auto& c : s.FurtherColours) visit(c);
    visit(s.DrawingObjects);
    for (auto& c : s.Highlights2To4) visit(c);
    for (auto& c : s.HighlightFills) visit(c);
}

inline ColorSchemeBytes encodeColorScheme(const ColorScheme& scheme)
{
    rw::le::Writer out;
    out.text(scheme.Name, kColorSchemeNameLength);
    out.f32(scheme.Version);
    forEachSchemeColour(scheme, [&](int32_t colour) { out.i32(colour); });
    out.bytes(scheme.NotSet);
    out.f32(scheme.Tag);
    ColorSchemeBytes bytes{};
    std::copy(out.data().begin(), out.data().end(), bytes.begin());
    return bytes;
}

inline ColorScheme decodeColorScheme(std::span<const uint8_t, kColorSchemeSize> bytes)
{
    rw::le::Reader in(bytes);
    ColorScheme scheme;
    scheme.Name = in.text(kColorSchemeNameLength);
    scheme.Version = in.f32();
    forEachSchemeColour(scheme, [&](int32_t& colour) { colour = in.i32(); });
    in.bytes(scheme.NotSet.data(), scheme.NotSet.size());
    scheme.Tag = in.f32();
    return scheme;
}

// A record counts as a scheme when its tag is exactly the scheme tag and its
// name is not blank.
inline bool isListedScheme(const ColorScheme& scheme)
{
    return scheme.Tag == kColorSchemeTag && !rw::le::trim(scheme.Name).empty();
}

// Sets the built-in default values on `scheme`; the fields the default leaves
// unset (fifth label box fill and text, drawing objects, the 8 bytes before
// the tag) keep what they hold.
inline void applyDefaultColorScheme(ColorScheme& scheme)
{
    const auto& b = kBasicColours;
    scheme.Name = kDefaultColorSchemeName;
    scheme.Version = kColorSchemeVersion;
    scheme.Palette = b;
    scheme.Background = b[7];
    for (int i = 0; i < 4; ++i) {
        scheme.LabelBoxFills[i] = std::array{b[10], b[11], b[12], b[14]}[i];
        scheme.LabelBoxTexts[i] = std::array{0, 0, b[15], 0}[i];
    }
    scheme.TerminalIdBox = b[12];
    scheme.WireNumberBox = b[6];
    scheme.DescriptionBox = b[6];
    scheme.SolidOutline = b[8];
    scheme.DottedOutline = b[8];
    scheme.ConnectingLines = 0;
    scheme.HighlightFill = b[15];
    scheme.Highlight1 = b[11];
    scheme.TransformerLabel = b[8];
    scheme.FurtherColours = {b[15], 0, b[8], 0};
    scheme.Highlights2To4 = {rgbColour(255, 255, 0), rgbColour(255, 0, 0), rgbColour(0, 255, 0)};
    scheme.HighlightFills = {rgbColour(255, 255, 255), rgbColour(250, 255, 240), rgbColour(255, 250, 255),
                             rgbColour(235, 255, 245)};
    scheme.Tag = kColorSchemeTag;
}

} // namespace relaywright
