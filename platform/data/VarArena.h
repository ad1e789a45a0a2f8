#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Variable-length values of one column in one buffer: each value is a length prefix followed by
// its units, and a row refers to its value by offset. A changed value is appended anew; the old
// units become garbage until compact(). The prefix takes one unit for the lengths that occur in
// practice (below 2^15 UTF-16 units, 2^7 bytes), more units for longer values.
template <typename Unit> class VarArena {
public:
    struct Span {
        const Unit* data;
        std::size_t size;
    };

    // Room for `units` more units; the offset the value will get.
    std::uint32_t beginAppend(std::size_t units, Unit*& out)
    {
        const std::size_t offset = m_units.size();
        m_units.resize(offset + prefixUnits(units) + units);
        Unit* at = m_units.data() + offset;
        writePrefix(at, units);
        out = at + prefixUnits(units);
        return std::uint32_t(offset);
    }
    // Shortens the value just begun to `units` (no longer than reserved, same prefix width).
    void endAppend(std::uint32_t offset, std::size_t reserved, std::size_t units)
    {
        const std::size_t width = prefixUnits(reserved);
        writePrefixWidth(m_units.data() + offset, units, width);
        m_units.resize(offset + width + units);
    }
    std::uint32_t append(const Unit* data, std::size_t units)
    {
        Unit* out = nullptr;
        const std::uint32_t offset = beginAppend(units, out);
        std::copy(data, data + units, out);
        return offset;
    }
    Span at(std::uint32_t offset) const
    {
        const Unit* p = m_units.data() + offset;
        std::size_t size = 0;
        int shift = 0;
        for (;;) {
            const auto unit = static_cast<std::size_t>(*p++);
            size |= (unit & PayloadMask) << shift;
            if ((unit & ContinueBit) == 0)
                break;
            shift += PayloadBits;
        }
        return {p, size};
    }
    // Units an offset's value takes with its prefix.
    std::size_t footprint(std::uint32_t offset) const
    {
        const Span s = at(offset);
        return std::size_t(s.data - (m_units.data() + offset)) + s.size;
    }

    std::size_t size() const { return m_units.size(); }
    void truncate(std::size_t units) { m_units.resize(units); }
    void reserve(std::size_t units) { m_units.reserve(units); }
    void squeeze() { m_units.shrink_to_fit(); }
    std::size_t bytesHeld() const { return m_units.capacity() * sizeof(Unit); }
    void swap(VarArena& other) { m_units.swap(other.m_units); }

    // Fits the offset arithmetic of the rows (32 bits).
    static constexpr std::size_t MaxUnits = 0xFFFFFFF0u;

private:
    static constexpr int PayloadBits = int(sizeof(Unit) * 8) - 1;
    static constexpr std::size_t ContinueBit = std::size_t{1} << PayloadBits;
    static constexpr std::size_t PayloadMask = ContinueBit - 1;

    static std::size_t prefixUnits(std::size_t length)
    {
        std::size_t n = 1;
        while (length >>= PayloadBits)
            ++n;
        return n;
    }
    static void writePrefix(Unit* at, std::size_t length)
    {
        writePrefixWidth(at, length, prefixUnits(length));
    }
    static void writePrefixWidth(Unit* at, std::size_t length, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t more = i + 1 < width ? ContinueBit : 0;
            at[i] = static_cast<Unit>((length & PayloadMask) | more);
            length >>= PayloadBits;
        }
    }

    std::vector<Unit> m_units;
};
