#pragma once

#include "core/Variant.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QObject;
class TDataSet;

// The events a list frame raises to its owner. A node id is the value of the row's key field, or
// an array of the values of several key fields; Null stands for no row.

// Receives the dataset the frame shows (possibly none) and hands back the one to show, usually
// the same object reloaded. The frame never owns it.
using TRefreshEvent = std::function<void(TDataSet*& ADataSet)>;
// NodeID arrives Null; true means something changed, and the refresh then goes to the node the
// handler left in NodeID (Null: stays on the current row).
using TAddNodeEvent = std::function<bool(Variant& NodeID)>;
// True means the list is to be refreshed.
using TEditNodeEvent = std::function<bool(const Variant& NodeID)>;
// CanSelect arrives true.
using TCanSelectEvent = std::function<void(const Variant& NodeID, bool& CanSelect)>;
// Stored for the owner; the frame never raises it.
using TMultiSelectAction = std::function<void(QObject* Sender, Variant& ASelects, const QString& act)>;

enum TVerifyMode : std::uint8_t { vmUndo = 0, vmUnVerify = 1 };

// A set of verification modes, one byte: bit 0 vmUndo, bit 1 vmUnVerify.
class TVerifyModes {
public:
    constexpr TVerifyModes() = default;
    constexpr TVerifyModes(std::initializer_list<TVerifyMode> modes)
    {
        for (const TVerifyMode mode : modes)
            m_bits |= bitOf(mode);
    }
    static constexpr TVerifyModes fromByte(std::uint8_t bits)
    {
        TVerifyModes modes;
        modes.m_bits = bits & 0x3;
        return modes;
    }

    constexpr bool contains(TVerifyMode mode) const { return (m_bits & bitOf(mode)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr std::uint8_t toByte() const { return m_bits; }
    friend constexpr bool operator==(TVerifyModes, TVerifyModes) = default;

private:
    static constexpr std::uint8_t bitOf(TVerifyMode mode) { return std::uint8_t(1u << mode); }
    std::uint8_t m_bits = 0;
};
