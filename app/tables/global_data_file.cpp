/*
 * Turns the global data file into a GlobalDataFileContent and a status. readGlobalDataFile loads
 * the bytes into memory and hands them to decodeGlobalDataFile, which walks through them once in
 * the fixed field order. Single reads are not tested there; a failure stays recorded in the
 * Decoder and is judged after the last field.
 */
#include "app/tables/global_data_file.h"

#include "app/files/paths.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace relaywright {
namespace {

using namespace rw::globaldata;

// No valid file comes near this: 628 counted texts of at most 32767 bytes.
constexpr size_t kLargestGlobalDataFile = size_t{32} << 20;

struct Decoder {
    rw::le::Reader in;
    bool negativeLength = false;

    std::string countedText()
    {
        const int16_t length = in.i16();
        if (length < 0) {
            negativeLength = true;
            // One byte more than remains puts the reader past its end, so the caller's loops still
            // run out normally.
            in.skip(in.remaining() + 1); // nothing after this can be trusted
            return {};
        }
        return in.text(static_cast<size_t>(length));
    }
};

} // namespace

GlobalDataFileStatus decodeGlobalDataFile(std::span<const uint8_t> bytes, GlobalDataFileContent& content)
{
    content = GlobalDataFileContent{};
    content.tag = 0.0f;
    Decoder d{rw::le::Reader(bytes)};
    content.version = d.in.f32();
    for (int16_t& value : content.values) value = d.in.i16();
    for (ClassTypeEntry& type : content.classTypes) {
        type.name = d.countedText();
        type.textColour = d.in.i16();
        type.backColour = d.in.i16();
    }
    for (std::string& name : content.drawingObjectNames) name = d.in.text(kDrawingObjectNameLength);
    for (int16_t& pen : content.lineStylePens) pen = d.in.i16();
    for (std::string& name : content.primitiveNames) name = d.countedText();
    // Tool windows count from 1; slot 0 is not read from the file.
    for (int n = 1; n <= kToolWindowCount; ++n) {
        ToolWindowPlacement& window = content.toolWindows[static_cast<size_t>(n)];
        window.name = d.in.text(kToolWindowNameLength);
        window.left = d.in.i32();
        window.top = d.in.i32();
        window.width = d.in.i32();
        window.height = d.in.i32();
        window.visible = d.in.i32();
    }
    for (std::string& caption : content.frameCaptions) caption = d.countedText();
    content.tag = d.in.f32();

    // Must come before the tag test: the skip past the end fails that test too and would be
    // reported as BadTag.
    if (d.negativeLength) return GlobalDataFileStatus::ReadError;
    if (!d.in.ok() || content.tag != rw::kFileTag) return GlobalDataFileStatus::BadTag;
    return GlobalDataFileStatus::Read;
}

GlobalDataFileStatus readGlobalDataFile(const std::string& path, GlobalDataFileContent& content)
{
    std::ifstream in(toFileSystemPath(path), std::ios::binary);
    if (!in) return GlobalDataFileStatus::CannotOpen;
    // Only the bytes up to the largest valid file can matter: the fields are
    // read in order and the tag follows the last of them.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // tellg gives -1 on failure, which the cast below would turn into a huge size.
    if (size < 0 || !in) return GlobalDataFileStatus::ReadError;
    // An empty file gives an empty vector and a read of 0 bytes, which succeeds; the decoder then
    // answers BadTag.
    std::vector<uint8_t> bytes(std::min(static_cast<size_t>(size), kLargestGlobalDataFile));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return GlobalDataFileStatus::ReadError;
    return decodeGlobalDataFile(bytes, content);
}

} // namespace relaywright
