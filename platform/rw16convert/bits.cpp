/*
 * Single-bit reads and writes on a caller's word; bitMask gives an empty mask for a bit number out
 * of range, so the same expression then reads 0 or leaves the word alone.
 */
#include "platform/rw16convert/bit_ops.h"
#include "platform/rw16convert/rw16convert.h"

using rw16convert::bitMask;
using rw16convert::withBits;

int32_t EXAMINEBIT(const int32_t& word, int32_t bit)
{
    return (static_cast<uint32_t>(word) & bitMask(bit)) != 0 ? 1 : 0;
}

void SETBIT(int32_t& word, int32_t bit) { word = withBits(word, bitMask(bit), 0); }

void CLEARBIT(int32_t& word, int32_t bit) { word = withBits(word, 0, bitMask(bit)); }

void TOGGLEBIT(int32_t& word, int32_t bit) { word = static_cast<int32_t>(static_cast<uint32_t>(word) ^ bitMask(bit)); }

void CHANGEBIT(int32_t& word, int32_t bit, int32_t value)
{
    if (value != 0) SETBIT(word, bit);
    else CLEARBIT(word, bit);
}

int32_t SHIFTBITSLEFT(int32_t& word, int32_t n)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such counts are answered
    // before the shift.
    if (n >= 32) word = 0;
    else if (n > 0) word = static_cast<int32_t>(static_cast<uint32_t>(word) << n);
    return word;
}
