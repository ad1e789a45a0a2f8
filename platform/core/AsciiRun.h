#pragma once

#include <cstdint>
#include <cstring>

// Widens the run of ASCII bytes at `in` into UTF-16 at `out`, eight bytes at a time while they last;
// both end past the run, at the first byte of 0x80 or more or at `end`.
inline void widenAsciiRun(const unsigned char*& in, const unsigned char* end, char16_t*& out)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    for (std::uint64_t eight; end - in >= 8; in += 8, out += 8) {
        std::memcpy(&eight, in, 8);
        if ((eight & HighBits) != 0)
            break;
        for (int i = 0; i < 8; ++i)
            out[i] = char16_t(in[i]);
    }
    while (in < end && *in < 0x80)
        *out++ = char16_t(*in++);
}
