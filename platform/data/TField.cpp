/*
 * Gives one column's view of the dataset's active record. The field holds no value itself: reads
 * go through activeValue and writes through setActiveValue, both keyed by the definition's
 * FieldNo, the column's index in the source, and not by Index. The typed readers build on Value,
 * so they see a BCD value already rounded.
 */
#include "data/TField.h"

#include "data/TDataSet.h"
#include "data/TFieldDef.h"

using namespace Qt::StringLiterals;

namespace {

Variant toStorageKind(const Variant& value, StorageKind kind)
{
    // Null passes through unconverted, which is how Clear stores Null in a field of any kind.
    if (value.isNull())
        return value;
    switch (kind) {
    case StorageKind::Boolean:
        return value.toBool();
    case StorageKind::Integer:
        return value.toInt64();
    case StorageKind::Double:
        return value.toDouble();
    case StorageKind::Decimal:
        return value.toDecimal();
    case StorageKind::Text:
        return value.toString();
    case StorageKind::DateTime:
        return value.toDateTime();
    case StorageKind::Bytes:
        return value.toBytes();
    }
    return value;
}

QString dateTimeText(TDateTime value, TFieldType type)
{
    const QDateTime dateTime = value.toDateTime();
    switch (type) {
    case ftDate:
        return dateTime.date().toString(Qt::ISODate);
    case ftTime:
        return dateTime.time().toString(u"HH:mm:ss"_s);
    default:
        // A date-time at exactly midnight loses its time part: 2024-03-05 00:00:00 gives
        // "2024-03-05", one second later gives "2024-03-05 00:00:01".
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(Qt::ISODate);
        return dateTime.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
}

} // namespace

TField::TField(TDataSet& dataSet, const TFieldDef& def, int index)
    : m_dataSet(dataSet), m_def(def), m_index(index)
{
}

const QString& TField::FieldName() const
{
    return m_def.Name();
}

TFieldType TField::DataType() const
{
    return m_def.DataType();
}

int TField::Size() const
{
    return m_def.Size();
}

Variant TField::Value() const
{
    Variant value = m_dataSet.activeValue(m_def.FieldNo());
    // Only a scale above four is rounded: 1.23455 reads as 1.2346, while 1.5 keeps its single
    // decimal. If rescaled yields nothing, the stored value is returned with all its digits.
    if (m_def.DataType() == ftBCD && value.type() == Variant::Type::Decimal &&
        value.toDecimal().scale() > BcdFieldScale) {
        if (const auto rounded = value.toDecimal().rescaled(BcdFieldScale))
            return *rounded;
    }
    return value;
}

bool TField::IsNull() const
{
    return m_dataSet.activeValue(m_def.FieldNo()).isNull();
}

QString TField::AsString() const
{
    const Variant value = Value();
    if (value.type() == Variant::Type::DateTime)
        return dateTimeText(value.toDateTime(), m_def.DataType());
    return value.toString();
}

int TField::AsInteger() const
{
    const Variant value = Value();
    return value.isNull() ? 0 : value.toInt();
}

bool TField::AsBoolean() const
{
    const Variant value = Value();
    return !value.isNull() && value.toBool();
}

double TField::AsFloat() const
{
    const Variant value = Value();
    return value.isNull() ? 0.0 : value.toDouble();
}

TDateTime TField::AsDateTime() const
{
    const Variant value = Value();
    return value.isNull() ? TDateTime() : value.toDateTime();
}

void TField::SetValue(const Variant& value)
{
    m_dataSet.setActiveValue(m_def.FieldNo(), toStorageKind(value, storageKindOf(m_def.adoType())));
}

void TField::SetAsString(const QString& text)
{
    // An empty text has no number or date to convert to, so it clears such a field; a text field
    // stores it as an empty string, distinct from Null.
    if (text.isEmpty() && storageKindOf(m_def.adoType()) != StorageKind::Text)
        Clear();
    else
        SetValue(text);
}
