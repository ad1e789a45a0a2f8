/*
 * Describes a dataset's columns and looks them up by position or name. The data type is derived
 * once, at construction, and Size then depends on it. Failed lookups are raised through the owning
 * dataset.
 */
#include "data/TFieldDef.h"

#include "data/DataErrors.h"
#include "data/TDataSet.h"

using namespace Qt::StringLiterals;

TFieldDef::TFieldDef(const FieldDef& def, int fieldNo)
    : m_def(def), m_dataType(fieldTypeOf(def)), m_fieldNo(fieldNo)
{
}

int TFieldDef::Size() const
{
    switch (m_dataType) {
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
    case ftGuid:
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
        return m_def.definedSize;
    case ftBCD:
    case ftFMTBcd:
        return m_def.numericScale;
    default:
        return 0;
    }
}

const TFieldDef& TFieldDefs::operator[](int index) const
{
    if (index < 0 || index >= Count())
        m_owner.raiseError(u"Field definition index %1 out of range"_s.arg(index));
    return m_defs[std::size_t(index)];
}

int TFieldDefs::IndexOf(QStringView name) const
{
    // A linear search in source order, so of two columns named "ID" and "id" the first is found.
    for (int i = 0; i < Count(); ++i) {
        if (name.compare(m_defs[std::size_t(i)].Name(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TFieldDef& TFieldDefs::Find(QStringView name) const
{
    const int index = IndexOf(name);
    // Callers that can cope with a missing column use IndexOf and test for -1 instead.
    if (index < 0)
        m_owner.raiseFieldNotFound(name);
    return m_defs[std::size_t(index)];
}
