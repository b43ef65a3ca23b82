#pragma once
// The field-by-field machinery behind every engine record.
//
// Each record lists its fields once, in a `mapFields(codec, record)` function
// next to its struct: for every field the offset and width it has in the packed
// layout, and the wide member it becomes. The codecs below walk that one list:
//
// - `widen` reads a packed record into the wide struct: unsigned bytes become
//   0..255, 16-bit words are sign-extended, 32-bit values and floats are copied
//   bit for bit, a packed text of n characters fills the first n characters of
//   the wide text and blanks the rest;
// - `narrow` writes the wide struct back: the low 8 or 16 bits of a widened
//   value, no range check; the first n characters of a text;
// - `encodeWide` / `decodeWide` turn the wide struct into its wide byte image
//   and back, for the records the files store in their wide form.
//
// A converter writes only the fields the list names; every other target byte
// keeps what it held. Fields the wide record has and the packed one does not
// are listed with `fixed`: widening sets them to the value given, narrowing
// drops them. All byte images are little-endian; nothing is ever cast onto bytes.

#include "shared/le_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace rw::recordcodec {

template <class M>
inline constexpr bool kIsWideScalar =
    std::is_same_v<std::remove_const_t<M>, int32_t> || std::is_same_v<std::remove_const_t<M>, uint8_t> ||
    std::is_same_v<std::remove_const_t<M>, int16_t> || std::is_same_v<std::remove_const_t<M>, float>;

// Packed record -> wide struct. Fields that lie beyond the end of the packed
// bytes are not part of that layout and are left alone (older layouts that are
// a prefix of the current one use this).
class Widen {
public:
    explicit Widen(std::span<const uint8_t> packed) : packed_(packed) {}

    template <class M> void u8(size_t off, M& m)
    {
        if (has(off, 1)) m = static_cast<M>(le::loadU8(at(off)));
    }
    template <class M> void i16(size_t off, M& m)
    {
        if (has(off, 2)) m = static_cast<M>(le::loadI16(at(off)));
    }
    void i32(size_t off, int32_t& m)
    {
        if (has(off, 4)) m = le::loadI32(at(off));
    }
    void f32(size_t off, float& m)
    {
        if (!has(off, 4)) return;
        const uint32_t bits = le::loadU32(at(off));
        std::memcpy(&m, &bits, sizeof m);
    }
    template <size_t N> void bytes(size_t off, uint8_t (&m)[N])
    {
        if (has(off, N)) std::memcpy(m, at(off), N);
    }
    template <size_t N> void text(size_t off, size_t len, char (&m)[N])
    {
        static_assert(N > 0);
        if (!has(off, len)) return;
        const size_t n = len < N ? len : N;
        std::memcpy(m, at(off), n);
        std::memset(m + n, ' ', N - n);
    }
    template <class M, class V> void fixed(M& m, V value) { m = static_cast<M>(value); }

private:
    bool has(size_t off, size_t len) const { return off <= packed_.size() && len <= packed_.size() - off; }
    const uint8_t* at(size_t off) const { return packed_.data() + off; }

    std::span<const uint8_t> packed_;
};

// Wide struct -> packed record, with the same prefix rule as Widen.
class Narrow {
public:
    explicit Narrow(std::span<uint8_t> packed) : packed_(packed) {}

    template <class M> void u8(size_t off, const M& m)
    {
        if (has(off, 1)) le::storeU8(at(off), static_cast<uint8_t>(m));
    }
    template <class M> void i16(size_t off, const M& m)
    {
        if (has(off, 2)) le::storeU16(at(off), static_cast<uint16_t>(m));
    }
    void i32(size_t off, const int32_t& m)
    {
        if (has(off, 4)) le::storeI32(at(off), m);
    }
    void f32(size_t off, const float& m)
    {
        if (!has(off, 4)) return;
        uint32_t bits;
        std::memcpy(&bits, &m, sizeof bits);
        le::storeU32(at(off), bits);
    }
    template <size_t N> void bytes(size_t off, const uint8_t (&m)[N])
    {
        if (has(off, N)) std::memcpy(at(off), m, N);
    }
    template <size_t N> void text(size_t off, size_t len, const char (&m)[N])
    {
        static_assert(N > 0);
        if (!has(off, len)) return;
        const size_t n = len < N ? len : N;
        std::memcpy(at(off), m, n);
        std::memset(at(off) + n, ' ', len - n);
    }
    template <class M, class V> void fixed(const M&, V) {}

private:
    bool has(size_t off, size_t len) const { return off <= packed_.size() && len <= packed_.size() - off; }
    uint8_t* at(size_t off) const { return packed_.data() + off; }

    std::span<uint8_t> packed_;
};

// Wide struct <-> its wide byte image. The wide layout is the members in their
// order, each at its own width, so both walk the list with a running offset and
// ignore the packed offsets.
class WideStore {
public:
    explicit WideStore(uint8_t* out) : out_(out) {}

    template <class M> void u8(size_t, const M& m) { put(m); }
    template <class M> void i16(size_t, const M& m) { put(m); }
    void i32(size_t, const int32_t& m) { put(m); }
    void f32(size_t, const float& m) { put(m); }
    template <size_t N> void bytes(size_t, const uint8_t (&m)[N]) { putRaw(m, N); }
    template <size_t N> void text(size_t, size_t, const char (&m)[N]) { putRaw(m, N); }
    template <class M, class V> void fixed(const M& m, V) { put(m); }

private:
    template <class M> void put(const M& m)
    {
        static_assert(kIsWideScalar<M>);
        if constexpr (std::is_same_v<M, float>) {
            uint32_t bits;
            std::memcpy(&bits, &m, sizeof bits);
            le::storeU32(out_ + pos_, bits);
        } else if constexpr (sizeof(M) == 4) {
            le::storeI32(out_ + pos_, m);
        } else if constexpr (sizeof(M) == 2) {
            le::storeI16(out_ + pos_, m);
        } else {
            le::storeU8(out_ + pos_, m);
        }
        pos_ += sizeof(M);
    }
    void putRaw(const void* m, size_t n)
    {
        std::memcpy(out_ + pos_, m, n);
        pos_ += n;
    }

    uint8_t* out_;
    size_t pos_ = 0;
};

class WideLoad {
public:
    explicit WideLoad(const uint8_t* in) : in_(in) {}

    template <class M> void u8(size_t, M& m) { get(m); }
    template <class M> void i16(size_t, M& m) { get(m); }
    void i32(size_t, int32_t& m) { get(m); }
    void f32(size_t, float& m) { get(m); }
    template <size_t N> void bytes(size_t, uint8_t (&m)[N]) { getRaw(m, N); }
    template <size_t N> void text(size_t, size_t, char (&m)[N]) { getRaw(m, N); }
    template <class M, class V> void fixed(M& m, V) { get(m); }

private:
    template <class M> void get(M& m)
    {
        static_assert(kIsWideScalar<M>);
        if constexpr (std::is_same_v<M, float>) {
            const uint32_t bits = le::loadU32(in_ + pos_);
            std::memcpy(&m, &bits, sizeof m);
        } else if constexpr (sizeof(M) == 4) {
            m = le::loadI32(in_ + pos_);
        } else if constexpr (sizeof(M) == 2) {
            m = le::loadI16(in_ + pos_);
        } else {
            m = le::loadU8(in_ + pos_);
        }
        pos_ += sizeof(M);
    }
    void getRaw(void* m, size_t n)
    {
        std::memcpy(m, in_ + pos_, n);
        pos_ += n;
    }

    const uint8_t* in_;
    size_t pos_ = 0;
};

// Compile-time walks that measure a field list: the packed extent (0 when the
// listed packed fields leave a gap or overlap) and the number of wide bytes.
class PackedExtent {
public:
    template <class M> constexpr void u8(size_t off, const M&) { take(off, 1); }
    template <class M> constexpr void i16(size_t off, const M&) { take(off, 2); }
    constexpr void i32(size_t off, const int32_t&) { take(off, 4); }
    constexpr void f32(size_t off, const float&) { take(off, 4); }
    template <size_t N> constexpr void bytes(size_t off, const uint8_t (&)[N]) { take(off, N); }
    template <size_t N> constexpr void text(size_t off, size_t len, const char (&)[N]) { take(off, len); }
    template <class M, class V> constexpr void fixed(const M&, V) {}

    constexpr size_t size() const { return contiguous_ ? next_ : 0; }

private:
    constexpr void take(size_t off, size_t len)
    {
        if (off != next_) contiguous_ = false;
        next_ = off + len;
    }

    size_t next_ = 0;
    bool contiguous_ = true;
};

class WideExtent {
public:
    template <class M> constexpr void u8(size_t, const M&) { size_ += sizeof(M); }
    template <class M> constexpr void i16(size_t, const M&) { size_ += sizeof(M); }
    constexpr void i32(size_t, const int32_t&) { size_ += 4; }
    constexpr void f32(size_t, const float&) { size_ += 4; }
    template <size_t N> constexpr void bytes(size_t, const uint8_t (&)[N]) { size_ += N; }
    template <size_t N> constexpr void text(size_t, size_t, const char (&)[N]) { size_ += N; }
    template <class M, class V> constexpr void fixed(const M&, V) { size_ += sizeof(M); }

    constexpr size_t size() const { return size_; }

private:
    size_t size_ = 0;
};

template <class W> constexpr size_t packedExtent()
{
    const W w{};
    PackedExtent c;
    mapFields(c, w);
    return c.size();
}

template <class W> constexpr size_t wideExtent()
{
    const W w{};
    WideExtent c;
    mapFields(c, w);
    return c.size();
}

// Old layouts whose fields keep their width and only change place: a field of
// `len` bytes moves from `from` in the old record to `to` in the new one. A
// little-endian field of the same width moves as its bytes.
struct FieldMove {
    size_t from;
    size_t to;
    size_t len;
};
// A field the conversion clears.
struct FieldClear {
    size_t at;
    size_t len;
};

template <size_t From, size_t To, size_t M>
void moveFields(const std::array<uint8_t, From>& from, std::array<uint8_t, To>& to,
                const std::array<FieldMove, M>& moves)
{
    for (const FieldMove& m : moves) std::memcpy(to.data() + m.to, from.data() + m.from, m.len);
}

template <size_t To, size_t M> void clearFields(std::array<uint8_t, To>& to, const std::array<FieldClear, M>& clears)
{
    for (const FieldClear& c : clears) std::memset(to.data() + c.at, 0, c.len);
}

template <size_t From, size_t To, size_t M>
constexpr bool movesFit(const std::array<FieldMove, M>& moves)
{
    for (const FieldMove& m : moves)
        if (m.from + m.len > From || m.to + m.len > To) return false;
    return true;
}

template <size_t To, size_t M> constexpr bool clearsFit(const std::array<FieldClear, M>& clears)
{
    for (const FieldClear& c : clears)
        if (c.at + c.len > To) return false;
    return true;
}

} // namespace rw::recordcodec

namespace rw {

// The packed size a record's field list describes.
template <class W> inline constexpr size_t kPackedSize = recordcodec::packedExtent<W>();

// Packed -> wide (the SHORTTOLONG… direction).
template <class W, size_t N> void widen(const std::array<uint8_t, N>& packed, W& wide)
{
    static_assert(N == kPackedSize<W>, "packed size does not match the record's field list");
    recordcodec::Widen c{std::span<const uint8_t>(packed)};
    mapFields(c, wide);
}

// Wide -> packed (the LONGTOSHORT… direction).
template <class W, size_t N> void narrow(const W& wide, std::array<uint8_t, N>& packed)
{
    static_assert(N == kPackedSize<W>, "packed size does not match the record's field list");
    recordcodec::Narrow c{std::span<uint8_t>(packed)};
    mapFields(c, wide);
}

// The wide record as the bytes of its wide layout.
template <class W> std::array<uint8_t, sizeof(W)> encodeWide(const W& wide)
{
    static_assert(recordcodec::wideExtent<W>() == sizeof(W), "field list does not cover the wide record");
    std::array<uint8_t, sizeof(W)> out{};
    recordcodec::WideStore c{out.data()};
    mapFields(c, wide);
    return out;
}

// Reads a wide record from its wide layout; false (and `wide` untouched) when
// fewer bytes than the record's size are given.
template <class W> bool decodeWide(std::span<const uint8_t> bytes, W& wide)
{
    static_assert(recordcodec::wideExtent<W>() == sizeof(W), "field list does not cover the wide record");
    if (bytes.size() < sizeof(W)) return false;
    recordcodec::WideLoad c{bytes.data()};
    mapFields(c, wide);
    return true;
}

} // namespace rw
