#pragma once

#include "core/Variant.h"
#include "data/FieldDef.h"
#include "data/Recordset.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Values of one column as recordset-file attribute texts: read into a recordset's column storage
// without a Variant, and written from Variants so that each text reads back to the same value.
// Forms: booleans "True"/"False" (read also "1", "0", "-1", any letter case); integers and decimals
// in plain decimal notation (".00", "-5", "+7" read; decimals are written with the column's full
// scale); doubles in the shortest text that reads back exactly, "INF", "-INF", "NaN"; date-times
// "YYYY-MM-DDTHH:MM:SS[.fff]" (dates and times alone for date and time columns); GUIDs
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; binary values as hexadecimal digits.
class Q_DECL_HIDDEN XmlValueCodec {
public:
    explicit XmlValueCodec(const FieldDef& def);

    // NotXmlText: a text holds a character XML forbids, or bytes that are not UTF-8.
    enum class Fault : std::uint8_t { None, Invalid, OutOfRange, NotXmlText };

    // Stores the text as the value of `field` of the appender's row, or says why the text is no
    // value of the column. Errors of the recordset itself propagate as raised.
    Fault load(std::string_view text, Recordset::RowAppender& row, int field) const;
    // The same for the field's cells of the rows of a batch, in order (a view without data: NULL).
    // On a fault the batch holds some of them.
    Fault loadBatch(std::span<const std::string_view> texts, Recordset::RowAppender& rows, int field) const;
    // The message for a fault of load(): "'abc' is not a valid int value".
    QString describe(Fault fault, std::string_view text) const;

    // Whether values are texts as they stand (no GUID), written as given.
    bool isText() const { return m_kind == Kind::Text; }
    // Whether the value is one of this integer column's, written as its plain digits.
    bool takesInteger(std::int64_t value) const
    {
        return m_kind == Kind::Integer && value >= m_min && value <= m_max;
    }

    // Appends the UTF-8 text of the value (not escaped). Raises EVariantError when the value does
    // not convert to the column's type and EConvertError when it does not fit the column.
    void append(const Variant& value, std::string& out) const;

private:
    enum class Kind : std::uint8_t { Boolean, Integer, Single, Double, Decimal, DateTime, Text, Guid, Bytes };
    enum class DateForm : std::uint8_t { DateTime, DateOnly, TimeOnly };

    QString doesNotFit(std::string_view text) const;
    Fault readInteger(std::string_view text, std::int64_t& value) const;
    std::optional<Decimal> fitDecimal(Decimal value) const;

    Kind m_kind = Kind::Text;
    DateForm m_dateForm = DateForm::DateTime;
    std::int64_t m_min = 0; // integers
    std::int64_t m_max = 0;
    int m_scale = -1;    // decimals: the column's scale; -1 without a precision, keeping the value's own
    int m_precision = 0; // decimals: most digits; 0 for up to 38
    QString m_typeName;  // for messages
};
