#pragma once

#include "core/Variant.h"
#include "data/Recordset.h"

#include <QStringView>

// Recordset helpers of the host framework.
class TpsADOData {
public:
    // The stored value of the named field (case ignored) in the recordset's current row, typed
    // as the field stores it; Null for NULL. EDatabaseError when the field does not exist or the
    // cursor is at BOF/EOF.
    static Variant GetFieldValue(const Recordset& recordset, QStringView fieldName);
};
