#pragma once
// Reading a text the engine answers into a caller's buffer: the buffer is
// filled with blanks to the text's length, which the engine takes as its
// capacity.

#include <cstdint>
#include <string>

namespace relaywright {

template <class LengthOf, class TextOf> std::string readEngineText(int32_t n, LengthOf lengthOf, TextOf textOf)
{
    const int32_t length = lengthOf(n);
    if (length <= 0) return {};
    std::string buffer(static_cast<size_t>(length), ' ');
    textOf(n, buffer.data());
    return buffer;
}

} // namespace relaywright
