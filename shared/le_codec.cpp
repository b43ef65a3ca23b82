/*
 * Turns text fields and numbers into little-endian bytes and back. Reads go through `take`, whose
 * null on a short range becomes zeros or an empty string; writes append to `buf_`.
 */
#include "shared/le_codec.h"

#include <algorithm>

namespace rw::le {

void storeText(uint8_t* p, std::string_view text, size_t len)
{
    // No NUL is stored: "AB" in 5 bytes becomes "AB" and three blanks, "ABCDEF" becomes "ABCDE".
    const size_t n = std::min(text.size(), len);
    std::memcpy(p, text.data(), n);
    std::memset(p + n, ' ', len - n);
}

std::string loadText(const uint8_t* p, size_t len)
{
    return std::string(reinterpret_cast<const char*>(p), len);
}

std::string trimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

std::string trim(std::string_view text)
{
    // Only blanks are skipped here, so a leading NUL stays, while `trimRight` drops trailing ones.
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return trimRight(text.substr(start));
}

float Reader::f32()
{
    const uint8_t* p = take(4);
    return p ? loadF32(p) : 0.0f;
}

std::string Reader::text(size_t len)
{
    const uint8_t* p = take(len);
    return p ? loadText(p, len) : std::string();
}

void Reader::bytes(uint8_t* out, size_t len)
{
    const uint8_t* p = take(len);
    if (p)
        std::memcpy(out, p, len);
    else
        std::memset(out, 0, len);
}

void Reader::seek(size_t pos)
{
    // The end itself is allowed. Keeping `pos_` within the size stops the subtraction in `take`
    // from wrapping; a valid seek does not make a bad reader good again.
    if (pos > data_.size())
        ok_ = false;
    else
        pos_ = pos;
}

void Writer::u16(uint16_t v)
{
    uint8_t b[2];
    storeU16(b, v);
    buf_.insert(buf_.end(), b, b + 2);
}

void Writer::u32(uint32_t v)
{
    uint8_t b[4];
    storeU32(b, v);
    buf_.insert(buf_.end(), b, b + 4);
}

void Writer::u64(uint64_t v)
{
    uint8_t b[8];
    storeU64(b, v);
    buf_.insert(buf_.end(), b, b + 8);
}

void Writer::text(std::string_view text, size_t len)
{
    // An offset, since `resize` may move the buffer.
    const size_t start = buf_.size();
    buf_.resize(start + len);
    storeText(buf_.data() + start, text, len);
}

} // namespace rw::le
