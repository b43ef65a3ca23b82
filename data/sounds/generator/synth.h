#pragma once
// The sounds of the program's sound libraries, synthesised from simple parts:
// decaying noise bursts and rings for clicks, swept harmonic tones for motors,
// steady partials for hums, horns, buzzers and bells. Everything is
// deterministic, so a build always makes the same files.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr uint32_t kSampleRate = 22050;

// The named sound as signed 16-bit mono samples at kSampleRate; nothing for an
// unknown name.
std::optional<std::vector<int16_t>> synthesise(std::string_view name);

} // namespace soundgen
