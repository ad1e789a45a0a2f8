#pragma once

#include "data/storage/PodBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

    // Room for a value of at most `units` units, not initialised; endAppend() then tells its
    // length. Nothing else may be appended in between.
    struct Reserved {
        std::uint32_t offset; // the value's
        std::size_t prefix;   // units of its prefix
        Unit* data;           // where its units go
    };
    Reserved beginAppend(std::size_t units)
    {
        const std::size_t prefix = prefixUnits(units);
        const auto offset = std::uint32_t(m_units.size());
        Unit* at = m_units.grow(prefix + units);
        return {offset, prefix, at + prefix};
    }
    void endAppend(const Reserved& value, std::size_t units)
    {
        writePrefix(m_units.data() + value.offset, units, value.prefix);
        m_units.truncate(value.offset + value.prefix + units);
    }
    std::uint32_t append(const Unit* data, std::size_t units)
    {
        const Reserved value = beginAppend(units);
        if (units > 0)
            std::memcpy(value.data, data, units * sizeof(Unit));
        writePrefix(m_units.data() + value.offset, units, value.prefix);
        return value.offset;
    }
    // The value at `offset` of the source, which may be this arena, with its prefix.
    std::uint32_t appendCopy(const VarArena& source, std::uint32_t offset)
    {
        const std::size_t units = source.footprint(offset);
        const auto at = std::uint32_t(m_units.size());
        Unit* out = m_units.grow(units);
        std::memcpy(out, source.m_units.data() + offset, units * sizeof(Unit));
        return at;
    }
    // Every unit of the source, which may be this arena; the offset its first unit gets.
    std::uint32_t appendAll(const VarArena& source)
    {
        const std::size_t units = source.size();
        const auto at = std::uint32_t(m_units.size());
        Unit* out = m_units.grow(units);
        if (units > 0)
            std::memcpy(out, source.m_units.data(), units * sizeof(Unit));
        return at;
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
    void truncate(std::size_t units) { m_units.truncate(units); }
    void reserve(std::size_t units) { m_units.reserve(units); }
    void squeeze() { m_units.shrink_to_fit(); }
    std::size_t bytesHeld() const { return m_units.capacity() * sizeof(Unit); }
    void swap(VarArena& other) { m_units.swap(other.m_units); }
    bool operator==(const VarArena& other) const { return m_units == other.m_units; }

    // Fits the offset arithmetic of the rows (32 bits).
    static constexpr std::size_t MaxUnits = 0xFFFFFFF0u;

private:
    static constexpr int PayloadBits = int(sizeof(Unit) * 8) - 1;
    static constexpr std::size_t ContinueBit = std::size_t{1} << PayloadBits;
    static constexpr std::size_t PayloadMask = ContinueBit - 1;

    static std::size_t prefixUnits(std::size_t length)
    {
        std::size_t n = 1;
        while (length > PayloadMask) {
            length >>= PayloadBits;
            ++n;
        }
        return n;
    }
    static void writePrefix(Unit* at, std::size_t length, std::size_t width)
    {
        for (std::size_t i = 0; i + 1 < width; ++i) {
            at[i] = static_cast<Unit>((length & PayloadMask) | ContinueBit);
            length >>= PayloadBits;
        }
        at[width - 1] = static_cast<Unit>(length);
    }

    PodBuffer<Unit> m_units;
};
