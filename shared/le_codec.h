#pragma once
// Little-endian field codecs for the program's file formats and packed records.
// Every record is read and written field by field through these; nothing casts
// a packed struct onto bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw::le {

// Unchecked accessors at a known offset of a buffer whose size the caller has
// already checked (fixed-size records).
inline uint8_t loadU8(const uint8_t* p) { return p[0]; }
inline int8_t loadI8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }
inline uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t loadI16(const uint8_t* p) { return static_cast<int16_t>(loadU16(p)); }
inline uint32_t loadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t loadI32(const uint8_t* p) { return static_cast<int32_t>(loadU32(p)); }
inline uint64_t loadU64(const uint8_t* p)
{
    return static_cast<uint64_t>(loadU32(p)) | (static_cast<uint64_t>(loadU32(p + 4)) << 32);
}
inline int64_t loadI64(const uint8_t* p) { return static_cast<int64_t>(loadU64(p)); }
inline float loadF32(const uint8_t* p)
{
    const uint32_t bits = loadU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void storeU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void storeI8(uint8_t* p, int8_t v) { p[0] = static_cast<uint8_t>(v); }
inline void storeU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeI16(uint8_t* p, int16_t v) { storeU16(p, static_cast<uint16_t>(v)); }
inline void storeU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void storeI32(uint8_t* p, int32_t v) { storeU32(p, static_cast<uint32_t>(v)); }
inline void storeU64(uint8_t* p, uint64_t v)
{
    storeU32(p, static_cast<uint32_t>(v));
    storeU32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void storeI64(uint8_t* p, int64_t v) { storeU64(p, static_cast<uint64_t>(v)); }
inline void storeF32(uint8_t* p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    storeU32(p, bits);
}

inline uint32_t floatBits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A fixed-length text field: the text cut to `len` bytes and padded with blanks.
void storeText(uint8_t* p, std::string_view text, size_t len);
// A fixed-length text field as stored, blanks included.
std::string loadText(const uint8_t* p, size_t len);
// The text with trailing blanks (and NULs) removed.
std::string trimRight(std::string_view text);
// Leading and trailing blanks removed.
std::string trim(std::string_view text);

// Sequential reader over a byte range. Reading past the end never touches
// memory outside the range: the reader turns bad, later reads yield zeros and
// `ok()` stays false, so a caller checks once after a group of fields.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    // The fixed-size reads are inline: a file reader makes them by the hundred thousand.
    uint8_t u8()
    {
        const uint8_t* p = take(1);
        return p ? loadU8(p) : 0;
    }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16()
    {
        const uint8_t* p = take(2);
        return p ? loadU16(p) : 0;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32()
    {
        const uint8_t* p = take(4);
        return p ? loadU32(p) : 0;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64()
    {
        const uint8_t* p = take(8);
        return p ? loadU64(p) : 0;
    }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    float f32();
    std::string text(size_t len);
    // Copies `len` bytes into `out`; on a short range `out` is zero-filled.
    void bytes(uint8_t* out, size_t len);
    std::span<const uint8_t> span(size_t len)
    {
        const uint8_t* p = take(len);
        return p ? std::span<const uint8_t>(p, len) : std::span<const uint8_t>();
    }
    void skip(size_t len) { take(len); }
    void seek(size_t pos);

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    const uint8_t* take(size_t len)
    {
        if (!ok_ || len > data_.size() - pos_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = data_.data() + pos_;
        pos_ += len;
        return p;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Sequential writer appending to a growing buffer.
class Writer {
public:
    void u8(uint8_t v) { buf_.push_back(v); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v);
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    void f32(float v) { u32(floatBits(v)); }
    void text(std::string_view text, size_t len);
    void bytes(std::span<const uint8_t> data) { buf_.insert(buf_.end(), data.begin(), data.end()); }
    void fill(uint8_t value, size_t len) { buf_.insert(buf_.end(), len, value); }
    // `len` more bytes at the end, for the caller to write in place (a file
    // read straight into the buffer rather than through a copy).
    uint8_t* extend(size_t len)
    {
        buf_.resize(buf_.size() + len);
        return buf_.data() + buf_.size() - len;
    }
    // Drops the bytes past `len` (what a failed `extend` left).
    void truncate(size_t len) { buf_.resize(std::min(len, buf_.size())); }

    // Room for `total` bytes in all, taken once so that a large image is not
    // moved (and its pages touched again) each time the buffer grows.
    void reserve(size_t total) { buf_.reserve(total); }

    const std::vector<uint8_t>& data() const { return buf_; }
    std::vector<uint8_t> take() { return std::move(buf_); }
    size_t size() const { return buf_.size(); }

private:
    std::vector<uint8_t> buf_;
};

} // namespace rw::le
