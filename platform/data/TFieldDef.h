#pragma once

#include "data/FieldDef.h"
#include "data/TFieldType.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class TDataSet;

// One column of a dataset as its source defines it, hidden columns included.
class TFieldDef {
public:
    TFieldDef(const FieldDef& def, int fieldNo);

    const QString& Name() const { return m_def.name; }
    TFieldType DataType() const { return m_dataType; }
    AdoType adoType() const { return m_def.type; }
    // Texts and bytes: the defined size; BCD and FMT BCD: the numeric scale; other types 0.
    int Size() const;
    std::uint32_t Attributes() const { return m_def.attributes; }
    int Precision() const { return m_def.precision; }
    int Scale() const { return m_def.numericScale; }
    // A hidden column has this definition but no TField.
    bool Hidden() const { return m_def.hidden; }
    // The column's index in the source, from 0.
    int FieldNo() const { return m_fieldNo; }

private:
    FieldDef m_def;
    TFieldType m_dataType;
    int m_fieldNo;
};

// The definitions of a dataset's columns, in the source's order. Empty while the dataset is closed.
class TFieldDefs {
public:
    explicit TFieldDefs(const TDataSet& owner) : m_owner(owner) {}

    int Count() const { return int(m_defs.size()); }
    const TFieldDef& operator[](int index) const; // EDatabaseError outside 0..Count-1
    int IndexOf(QStringView name) const;          // ignoring case; -1 when absent
    // EDatabaseError naming the field and the dataset when absent.
    const TFieldDef& Find(QStringView name) const;

private:
    friend class TDataSet;
    std::vector<TFieldDef> m_defs;
    const TDataSet& m_owner;
};
