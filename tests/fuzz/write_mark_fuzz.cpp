// The write mark's reader over arbitrary bytes (another user's file beside
// the one being saved): a mark it reads, written again, reads as the same.

#include "shared/writer/write_mark.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<rw::WriteMark> mark = rw::readWriteMark({reinterpret_cast<const char*>(data), size});
    if (!mark) return 0;
    const auto keptWhole = [](const std::string& text) { return text.size() <= 100 && text.find('\r') == text.npos; };
    const std::string text = rw::writeMarkText(*mark);
    if (text.size() != rw::kWriteMarkBytes) std::abort();
    if (keptWhole(mark->computer) && keptWhole(mark->process.bootId) && keptWhole(mark->process.processSpace) &&
        rw::readWriteMark(text) != mark)
        std::abort();
    return 0;
}
