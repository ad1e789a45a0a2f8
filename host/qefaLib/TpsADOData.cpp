/*
 * Reads a field's value, resolving its name through requireField first.
 */
#include "Psadodb.h"

Variant TpsADOData::GetFieldValue(const Recordset& recordset, QStringView fieldName)
{
    return recordset.value(recordset.requireField(fieldName));
}
