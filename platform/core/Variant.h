#pragma once

#include "core/Decimal.h"
#include "core/TDateTime.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

// The system's tagged value: Null, a scalar, or an array of values (node ids of several key
// fields, host results, field values). Copying is cheap for scalars; texts share Qt's storage.
class Variant {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Double, Decimal, Text, DateTime, Bytes, Array };
    using Array = std::vector<Variant>;

    Variant() = default; // Null
    Variant(bool value) : m_value(value) {}
    Variant(int value) : m_value(std::int64_t{value}) {}
    Variant(std::int64_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(Decimal value) : m_value(value) {}
    Variant(QString value) : m_value(std::move(value)) {}
    Variant(const char16_t* value) : m_value(QString::fromUtf16(value)) {}
    Variant(TDateTime value) : m_value(value) {}
    Variant(QByteArray bytes) : m_value(std::move(bytes)) {}
    Variant(Array elements) : m_value(std::move(elements)) {}
    Variant(std::initializer_list<Variant> elements) = delete; // use Variant::array, to avoid surprises
    static Variant array(std::initializer_list<Variant> elements) { return Variant(Array(elements)); }

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isArray() const { return type() == Type::Array; }
    bool isNumeric() const;   // Integer, Double or Decimal
    QString typeName() const; // "Null", "Boolean", "Integer" ... as used in error texts

    // Conversions. Each raises EVariantError with the value and both type names when the value
    // does not convert: Null to anything but text, a text that is not a number, an array to a scalar.
    // Boolean converts to the numbers 1 and 0; DateTime converts to Double only (its days).
    bool toBool() const;          // numbers: non-zero; texts "true"/"false" in any case, or numbers
    std::int64_t toInt64() const; // doubles and decimals round half to even; texts must be integers
    int toInt() const;            // as toInt64, and must fit 32 bits
    double toDouble() const;
    Decimal toDecimal() const;    // a Double gives its shortest decimal (Decimal::fromDouble)
    TDateTime toDateTime() const; // numbers are days since 1899-12-30; texts are ISO dates
    QByteArray toBytes() const;   // bytes only
    // Never fails for scalars: Null gives "", Boolean "True"/"False", Double the shortest text
    // that reads back the same ("NaN", "INF", "-INF" otherwise), Decimal every stored digit,
    // DateTime TDateTime::toIsoString, Bytes their hexadecimal digits. An array raises EVariantError.
    QString toString() const;

    const Array& elements() const; // raises EVariantError unless an array
    std::size_t size() const { return isArray() ? elements().size() : 0; }
    const Variant& operator[](std::size_t i) const { return elements().at(i); }

    // Same value: Null equals Null; Integer, Double and Decimal compare by numeric value; texts
    // exactly; arrays element by element; values of other different types are unequal.
    // An Integer equals a Double only when the double is exactly that whole number; a Double
    // equals a Decimal when its shortest text is that decimal (0.1 == Decimal 0.10).
    friend bool operator==(const Variant& a, const Variant& b);
    // Agrees with ==: equal values hash alike. Numbers of every type hash by the double nearest
    // their value (which equal numbers share), so 1, 1.0 and Decimal 1.00 hash alike.
    friend std::size_t qHash(const Variant& value, std::size_t seed) noexcept;

private:
    std::variant<std::monostate, bool, std::int64_t, double, Decimal, QString, TDateTime, QByteArray, Array>
        m_value;
};

std::size_t qHash(const Variant& value, std::size_t seed = 0) noexcept;
