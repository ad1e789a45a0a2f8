#pragma once

#include "core/TDateTime.h"
#include "core/Variant.h"
#include "data/TFieldType.h"

#include <QString>

class TDataSet;
class TFieldDef;

// A column of an open dataset, reading and writing the dataset's active record: the current
// record, the record being edited (its buffered values), or the row a painter made active
// (ActiveRecordScope). The dataset owns its fields; they live from Open to Close, so a field
// pointer is not to be kept across a reopen or a new recordset.
//
// Reading: without an active record (empty dataset) every field is Null. The As... readers give
// the original platform's defaults for Null: "", 0, false, 0.0, day 0.
// A BCD field shows at most four decimal places: Value and AsString round a stored value of a
// larger scale (half away from zero). The source keeps every digit; read it there when the exact
// value matters (keys).
// Writing needs the dataset in dsEdit or dsInsert (EDatabaseError otherwise). The value is
// converted to the field's kind at once (EVariantError when it does not convert); range and
// length are checked when the record is posted.
class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const QString& FieldName() const;
    TFieldType DataType() const;
    int Index() const { return m_index; } // position among the dataset's fields, from 0
    int Size() const;                     // as TFieldDef::Size
    TDataSet* DataSet() const { return &m_dataSet; }
    const TFieldDef& fieldDef() const { return m_def; }

    Variant Value() const;
    bool IsNull() const;
    // Dates as "YYYY-MM-DD", times as "HH:MM:SS", date-times as the date alone at midnight and
    // "YYYY-MM-DD HH:MM:SS" otherwise; Booleans "True"/"False"; numbers every digit they hold.
    QString AsString() const;
    int AsInteger() const;
    bool AsBoolean() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;

    void SetValue(const Variant& value);
    void SetAsString(const QString& text); // "" makes a field that is not a text Null
    void SetAsInteger(int value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
    void Clear() { SetValue(Variant()); }

private:
    friend class TDataSet;
    TField(TDataSet& dataSet, const TFieldDef& def, int index);

    TDataSet& m_dataSet;
    const TFieldDef& m_def;
    int m_index;
};
