/*
 * Converts field values between the text of a recordset's attributes and the typed storage of a
 * row, in both directions. The constructor reduces a column definition to a kind and the limits
 * that go with it, and load, loadBatch and append then switch on that state without changing it.
 * Loading reports trouble as a Fault, which describe turns into a message, whereas append throws
 * EConvertError. Both directions share the integer range and fitDecimal, so a column's limits hold
 * for reading and writing alike.
 */
#include "xml/XmlValueCodec.h"

#include "core/Exception.h"
#include "core/MessageExcerpt.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlTypeMap.h"

#include <QDate>
#include <QTime>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Numbers and dates are ASCII: they are widened on the stack, behind an optional prefix, so that
// the core parsers read them without a QString per value.
template <typename Parse>
auto parseAscii(std::string_view text, Parse parse, std::string_view prefix = {})
    -> decltype(parse(QStringView{}))
{
    // The prefix counts towards the 96 units too: a time read behind the 11 characters of
    // "1899-12-30T" may take 85. Longer text is reported as unparsable.
    std::array<char16_t, 96> wide;
    if (prefix.size() + text.size() > wide.size())
        return std::nullopt;
    std::size_t length = 0;
    for (const std::string_view part : {prefix, text}) {
        for (const char c : part) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
            wide[length++] = char16_t(c);
        }
    }
    return parse(QStringView(wide.data(), qsizetype(length)));
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// std::from_chars takes a minus but no plus, so one leading plus is removed. "+5" becomes "5";
// "+-5" and a lone "+" keep theirs and are then refused as numbers.
std::string_view withoutPlus(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

enum class NumberRead { Ok, Invalid, OutOfRange };

template <typename Number> NumberRead readNumber(std::string_view text, Number& value)
{
    text = withoutPlus(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return NumberRead::OutOfRange;
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return NumberRead::Invalid;
    return NumberRead::Ok;
}

// The integers of readNumber, read by hand: most numbers in recordset texts are small integers,
// for which the general parser's setup costs more than the digits.
inline NumberRead parseInteger(std::string_view text, std::int64_t& value)
{
    text = withoutPlus(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return NumberRead::Invalid;
    if (text.size() <= 18) { // too few digits to overflow
        std::int64_t magnitude = 0;
        for (const char c : text) {
            // Unsigned arithmetic makes characters below '0' wrap to large numbers, so one
            // comparison refuses those on either side of the digits.
            const unsigned digit = static_cast<unsigned char>(c) - unsigned('0');
            if (digit > 9)
                return NumberRead::Invalid;
            magnitude = magnitude * 10 + std::int64_t(digit);
        }
        value = negative ? -magnitude : magnitude;
        return NumberRead::Ok;
    }
    // The magnitude may reach 2^63 - 1, or 2^63 below zero.
    constexpr std::uint64_t Tens = ((std::uint64_t{1} << 63) - 1) / 10;
    // Tens is 922337203685477580, so the digit after it may be at most 7 for a positive number
    // (9223372036854775807) and 8 for a negative one.
    const unsigned lastDigit = negative ? 8 : 7;
    std::uint64_t magnitude = 0;
    // Once the number is too large the loop stops accumulating but reads on: a stray character
    // after that point still gives OutOfRange, one before it Invalid. Length alone does not make a
    // number too large, as leading zeros add nothing to the magnitude.
    bool tooLarge = false;
    for (const char c : text) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned('0');
        if (digit > 9)
            return tooLarge ? NumberRead::OutOfRange : NumberRead::Invalid;
        if (magnitude > Tens || (magnitude == Tens && digit > lastDigit))
            tooLarge = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (tooLarge)
        return NumberRead::OutOfRange;
    // Negating in unsigned arithmetic keeps the smallest value legal: 0 minus 2^63 wraps to 2^63,
    // which converts to -2^63, whereas negating it as a signed number would overflow.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return NumberRead::Ok;
}

// Sub-millisecond digits are beyond what a TDateTime keeps; they are dropped, not refused.
std::string_view withMillisecondsAtMost(std::string_view text)
{
    // "12:30:45.123456" has its dot at index 8 and is cut to 12 characters, "12:30:45.123";
    // nothing is rounded. If something other than digits follows the dot, the text is left whole
    // for the parser to judge.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || text.size() - dot - 1 <= 3)
        return text;
    for (std::size_t i = dot + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return text;
    }
    return text.substr(0, dot + 4);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isGuid(std::string_view text)
{
    // Braces are optional but come as a pair; inside them stand hex digits in groups of 8, 4, 4, 4
    // and 12 with dashes between.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : hexDigit(text[i]) < 0)
            return false;
    }
    return true;
}

template <typename Number> void appendNumber(Number value, std::string& out)
{
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// A single is narrowed to float first, so that the float nearest 0.1 is written as 0.1 and not as
// 0.10000000149011612. The special values are spelled in ways readNumber takes back, since
// std::from_chars accepts inf and nan in either case.
void appendFloating(double value, bool single, std::string& out)
{
    if (std::isnan(value))
        out += "NaN";
    else if (std::isinf(value))
        out += value < 0 ? "-INF" : "INF";
    else if (single)
        appendNumber(static_cast<float>(value), out);
    else
        appendNumber(value, out);
}

using DecimalUnits = decltype(Decimal().units());

DecimalUnits powerOfTen(int exponent)
{
    DecimalUnits result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

template <typename Integer> std::pair<std::int64_t, std::int64_t> rangeOf()
{
    return {std::int64_t(std::numeric_limits<Integer>::min()),
            std::int64_t(std::numeric_limits<Integer>::max())};
}

std::pair<std::int64_t, std::int64_t> integerRange(AdoType type)
{
    switch (type) {
    case AdoType::TinyInt:
        return rangeOf<std::int8_t>();
    case AdoType::SmallInt:
        return rangeOf<std::int16_t>();
    case AdoType::Integer:
        return rangeOf<std::int32_t>();
    case AdoType::UnsignedTinyInt:
        return rangeOf<std::uint8_t>();
    case AdoType::UnsignedSmallInt:
        return rangeOf<std::uint16_t>();
    case AdoType::UnsignedInt:
        return rangeOf<std::uint32_t>();
    case AdoType::UnsignedBigInt: // held as int64: its upper half does not fit
        return {0, std::numeric_limits<std::int64_t>::max()};
    default:
        return rangeOf<std::int64_t>();
    }
}

} // namespace

XmlValueCodec::XmlValueCodec(const FieldDef& def)
{
    const auto form = xmlTypeFormOf(def.type);
    m_typeName = form ? QString::fromLatin1(form->dtType) : QString::number(int(def.type));
    switch (storageKindOf(def.type)) {
    case StorageKind::Boolean:
        m_kind = Kind::Boolean;
        break;
    case StorageKind::Integer:
        m_kind = Kind::Integer;
        std::tie(m_min, m_max) = integerRange(def.type);
        break;
    case StorageKind::Double:
        m_kind = def.type == AdoType::Single ? Kind::Single : Kind::Double;
        break;
    case StorageKind::Decimal:
        m_kind = Kind::Decimal;
        // Currency has fixed limits whatever the definition says: 4 decimals and 19 digits in all.
        if (def.type == AdoType::Currency) {
            m_scale = 4;
            m_precision = 19;
        } else if (def.precision > 0) { // without a precision values keep their own scale
            m_scale = def.numericScale;
            m_precision = def.precision;
            m_typeName += u" (precision %1, scale %2)"_s.arg(m_precision).arg(m_scale);
        }
        break;
    case StorageKind::DateTime:
        m_kind = Kind::DateTime;
        m_dateForm = def.type == AdoType::DBDate   ? DateForm::DateOnly
                     : def.type == AdoType::DBTime ? DateForm::TimeOnly
                                                   : DateForm::DateTime;
        break;
    case StorageKind::Text:
        m_kind = def.type == AdoType::GUID ? Kind::Guid : Kind::Text;
        break;
    case StorageKind::Bytes:
        m_kind = Kind::Bytes;
        break;
    }
}

// For NotXmlText the text must be the very one that was refused: the fault is searched for again
// and used without a test, so a text that holds none must not be passed.
QString XmlValueCodec::describe(Fault fault, std::string_view text) const
{
    if (fault == Fault::OutOfRange)
        return doesNotFit(text);
    if (fault == Fault::NotXmlText)
        return u"the value holds %1"_s.arg(findXmlCharFault(text)->describe());
    return u"'%1' is not a valid %2 value"_s.arg(messageExcerpt(QString::fromUtf8(text)), m_typeName);
}

QString XmlValueCodec::doesNotFit(std::string_view text) const
{
    return u"'%1' does not fit a %2 column"_s.arg(messageExcerpt(QString::fromUtf8(text)), m_typeName);
}

// Scale comes first because the precision limit is compared in units of that scale. With precision
// 5 and scale 2 the limit is 100000 units: 999.99 is 99999 units and fits, 1000.00 is 100000 and
// does not. A negative m_scale leaves the value's own scale, and a precision of
// Decimal::MaxPrecision or more skips the limit.
std::optional<Decimal> XmlValueCodec::fitDecimal(Decimal value) const
{
    if (m_scale >= 0) {
        const auto scaled = value.rescaled(m_scale);
        if (!scaled)
            return std::nullopt;
        value = *scaled;
    }
    if (m_precision > 0 && m_precision < Decimal::MaxPrecision) {
        const DecimalUnits limit = powerOfTen(m_precision);
        if (value.units() >= limit || value.units() <= -limit)
            return std::nullopt;
    }
    return value;
}

// For a TinyInt column "200" parses but lies above 127, so the answer is OutOfRange with value
// already set to 200; callers must look at the fault before using the value.
inline XmlValueCodec::Fault XmlValueCodec::readInteger(std::string_view text, std::int64_t& value) const
{
    const NumberRead read = parseInteger(text, value);
    if (read == NumberRead::Invalid)
        return Fault::Invalid;
    if (read == NumberRead::OutOfRange || value < m_min || value > m_max)
        return Fault::OutOfRange;
    return Fault::None;
}

// Writes the field after the whole text has been checked, so a fault leaves the field unset. Nulls
// are not recognised here; loadBatch handles them before calling. An empty text is a value: it
// loads as an empty text or as zero bytes, but is Invalid as an integer.
XmlValueCodec::Fault XmlValueCodec::load(std::string_view text, Recordset::RowAppender& row, int field) const
{
    switch (m_kind) {
    case Kind::Text:
        if (findXmlCharFault(text))
            return Fault::NotXmlText;
        row.setTextUtf8(field, text);
        return Fault::None;
    case Kind::Boolean:
        if (text == "1" || text == "-1" || equalsIgnoringCase(text, "true"))
            row.setBool(field, true);
        else if (text == "0" || equalsIgnoringCase(text, "false"))
            row.setBool(field, false);
        else
            return Fault::Invalid;
        return Fault::None;
    case Kind::Integer: {
        std::int64_t value = 0;
        const Fault fault = readInteger(text, value);
        if (fault == Fault::None)
            row.setInt64(field, value);
        return fault;
    }
    case Kind::Single:
    case Kind::Double: {
        double value = 0;
        NumberRead read;
        // Parsing straight to float applies the float's own range and rounds once: "1e39" is
        // OutOfRange for a Single column and fine for a Double.
        if (m_kind == Kind::Single) {
            float single = 0;
            read = readNumber(text, single);
            value = single;
        } else {
            read = readNumber(text, value);
        }
        if (read == NumberRead::Invalid)
            return Fault::Invalid;
        if (read == NumberRead::OutOfRange)
            return Fault::OutOfRange;
        row.setDouble(field, value);
        return Fault::None;
    }
    case Kind::Decimal: {
        const auto value = parseAscii(text, [](QStringView t) { return Decimal::parse(t); });
        if (!value)
            return Fault::Invalid;
        // A file value must load exactly: digits beyond the column's scale are refused, not rounded.
        const auto fitted = fitDecimal(*value);
        if (!fitted || *fitted != *value)
            return Fault::OutOfRange;
        row.setDecimal(field, *fitted);
        return Fault::None;
    }
    case Kind::DateTime: {
        // A time alone ("HH:MM:SS.fff") is a time on day 0.
        const std::string_view moment = withMillisecondsAtMost(text);
        // "12:30:45" has a colon at index 2, where a date such as "2024-05-01" still has a digit
        // of its year.
        const bool timeAlone = moment.size() > 2 && moment[2] == ':';
        const auto value = parseAscii(
            moment, [](QStringView t) { return TDateTime::parseIso(t); }, timeAlone ? "1899-12-30T" : "");
        if (!value)
            return Fault::Invalid;
        row.setDateTime(field, *value);
        return Fault::None;
    }
    case Kind::Guid:
        if (!isGuid(text))
            return Fault::Invalid;
        row.setTextUtf8(field, text);
        return Fault::None;
    case Kind::Bytes: {
        if (text.size() % 2 != 0)
            return Fault::Invalid;
        // Filled completely before it reaches the row; a bad digit returns earlier. "4A" gives 4 *
        // 16 + 10 = 74.
        QByteArray bytes(qsizetype(text.size() / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const int high = hexDigit(text[2 * i]);
            const int low = hexDigit(text[2 * i + 1]);
            if (high < 0 || low < 0)
                return Fault::Invalid;
            bytes[i] = char(high * 16 + low);
        }
        row.setBytes(field, bytes);
        return Fault::None;
    }
    }
    return Fault::None;
}

// A text whose data pointer is null stands for a null value. What has been written when a fault is
// returned depends on the kind: nothing for Text, the full runs before the faulty one for Integer,
// the values before the faulty one for the rest. The fault does not say which text caused it.
XmlValueCodec::Fault XmlValueCodec::loadBatch(std::span<const std::string_view> texts,
                                              Recordset::RowAppender& rows, int field) const
{
    // Texts and integers, the bulk of most recordsets, go in whole runs.
    if (m_kind == Kind::Text) {
        for (const std::string_view text : texts) {
            if (findXmlCharFault(text))
                return Fault::NotXmlText;
        }
        rows.setTextsUtf8(field, texts);
        return Fault::None;
    }
    if (m_kind == Kind::Integer) {
        constexpr std::size_t Run = 64;
        std::array<std::optional<std::int64_t>, Run> values;
        for (std::size_t done = 0; done < texts.size(); done += Run) {
            const std::size_t count = std::min(Run, texts.size() - done);
            for (std::size_t i = 0; i < count; ++i) {
                // The array serves one run after another, so a null must clear its entry, or the
                // value of the previous run would show through.
                values[i].reset();
                if (texts[done + i].data() == nullptr)
                    continue;
                std::int64_t value = 0;
                if (const Fault fault = readInteger(texts[done + i], value); fault != Fault::None)
                    return fault;
                values[i] = value;
            }
            rows.setInt64s(field, std::span(values.data(), count));
        }
        return Fault::None;
    }
    for (const std::string_view text : texts) {
        if (text.data() == nullptr) {
            rows.setNull(field);
            continue;
        }
        if (const Fault fault = load(text, rows, field); fault != Fault::None)
            return fault;
    }
    return Fault::None;
}

// The checks come before the output is touched, so out is unchanged when a value is refused as not
// fitting. The text is appended raw, without XML escaping.
void XmlValueCodec::append(const Variant& value, std::string& out) const
{
    switch (m_kind) {
    case Kind::Text:
    case Kind::Guid:
        out += value.toString().toStdString();
        return;
    case Kind::Boolean:
        out += value.toBool() ? "True" : "False";
        return;
    case Kind::Integer: {
        const std::int64_t number = value.toInt64();
        if (number < m_min || number > m_max)
            throw EConvertError(doesNotFit(std::to_string(number)));
        appendNumber(number, out);
        return;
    }
    case Kind::Single:
    case Kind::Double: {
        const double number = value.toDouble();
        // Narrowing a finite double beyond the float range is undefined, so it is refused here.
        // Infinities pass and are written as INF or -INF.
        if (m_kind == Kind::Single && std::isfinite(number) &&
            std::abs(number) > double(std::numeric_limits<float>::max()))
            throw EConvertError(doesNotFit(value.toString().toStdString()));
        appendFloating(number, m_kind == Kind::Single, out);
        return;
    }
    case Kind::Decimal: {
        // Unlike in load, the fitted value is not compared with the original: what rescaling
        // returns is written.
        const auto fitted = fitDecimal(value.toDecimal());
        if (!fitted)
            throw EConvertError(doesNotFit(value.toString().toStdString()));
        out += fitted->toString().toStdString();
        return;
    }
    case Kind::DateTime: {
        const TDateTime moment = value.toDateTime();
        QString text = moment.toIsoString();
        // The date or time part is dropped only where it carries nothing. A DBDate value at 15:00
        // keeps its full form; a DBTime value on day 0 loses the 11 characters "1899-12-30T",
        // which load puts back.
        if (m_dateForm == DateForm::DateOnly && moment.time() == QTime(0, 0))
            text.truncate(10);
        else if (m_dateForm == DateForm::TimeOnly && moment.date() == QDate(1899, 12, 30))
            text.remove(0, 11);
        out += text.toStdString();
        return;
    }
    case Kind::Bytes:
        out += value.toBytes().toHex().toStdString();
        return;
    }
}
