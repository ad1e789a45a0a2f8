/*
 * Switches both account tables between their visible rows and the rows marked as changed, by
 * swapping the dataset filter. The changes-only filter just reads B_DiffView, which
 * markDifferences fills from m_review, so the marks have to be written before that filter is set.
 * Tables without loaded rows or with a closed dataset are passed over.
 */
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "ui/TAction.h"

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;
const QString ChangesOnlyRows = u"B_DiffView=true"_s;
const QString VisibleRows = u"B_Visible=true"_s;

// Sets the dataset's filter and goes back to the account current before, or, when the view does
// not show it, to its nearest shown ancestor.
void showRows(TADODataSet& dataSet, const Recordset& allRows, const QString& filter)
{
    const DisableControlsScope suspended(&dataSet);
    // The code is read before the filter changes, since afterwards the cursor may stand on another
    // account.
    QString current = dataSet.IsEmpty() ? QString() : dataSet.FieldByName(CodeField)->AsString();
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(true);
    const int code = allRows.requireField(CodeField);
    const int parent = allRows.requireField(u"vc_parent");
    // A chain of parents can't be longer than the number of rows, so this bound ends the climb
    // even if parents form a loop. The climb reads allRows because a hidden account can't be
    // looked up in the filtered view; position 0 means the code was not found.
    for (int steps = 0; !current.isEmpty() && steps < allRows.recordCount(); ++steps) {
        if (dataSet.Locate(CodeField, current, {}))
            return;
        const int position = allRows.find({code}, {current}, {});
        current = position == 0 ? QString() : allRows.valueAt(position, parent).toString();
    }
}

} // namespace

void TFramZEPLO_PLUS_List::SetChangesOnly(bool value)
{
    m_changesOnly = value;
    acChangesOnly->SetChecked(value);
    if (value) {
        applyChangesOnly();
        return;
    }
    for (const TableState& table : m_tables) {
        if (table.allRows && table.dataSet->Active())
            showRows(*table.dataSet, *table.allRows, VisibleRows);
    }
}

void TFramZEPLO_PLUS_List::markDifferences()
{
    for (const TAccountTable table : AccountTables) {
        if (const RecordsetPtr& rows = DataSetOf(table)->Recordset())
            m_review.markChanges(*rows, table);
    }
}

void TFramZEPLO_PLUS_List::applyChangesOnly()
{
    for (const TableState& table : m_tables) {
        if (table.allRows && table.dataSet->Active())
            showRows(*table.dataSet, *table.allRows, ChangesOnlyRows);
    }
}
