#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "ui/TAction.h"

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;
const QString ChangesOnlyRows = u"B_DiffView=true"_s;
const QString VisibleRows = u"B_Visible=true"_s;

// Sets B_DiffView on the accounts given and on their ancestors, and clears it everywhere else, in
// the dataset's own (writable) rows.
// Written through a writable clone, as the account tree writes, so the caller sets the dataset's
// filter once afterwards. A loop of parents in the data ends at the first account marked.
void markChanges(const Recordset& rows, const std::vector<QString>& codes)
{
    const RecordsetPtr marks = rows.clone(false);
    const int code = marks->requireField(CodeField);
    const int parent = marks->requireField(u"vc_parent");
    const int mark = marks->requireField(u"B_DiffView");
    marks->setFilter(ChangesOnlyRows);
    for (; !marks->eof(); marks->moveNext())
        marks->setValue(mark, false);
    marks->setFilter(QString());
    for (const QString& account : codes) {
        for (int position = marks->find({code}, {account}, {}); position != 0;) {
            marks->setAbsolutePosition(position);
            if (!marks->isNull(mark) && marks->value(mark).toBool())
                break;
            marks->setValue(mark, true);
            const Variant parentCode = marks->value(parent);
            position = parentCode.isNull() ? 0 : marks->find({code}, {parentCode}, {});
        }
    }
}

// Sets the dataset's filter and goes back to the account current before, or, when the view does
// not show it, to its nearest shown ancestor.
void showRows(TADODataSet& dataSet, const Recordset& allRows, const QString& filter)
{
    const DisableControlsScope suspended(&dataSet);
    QString current = dataSet.IsEmpty() ? QString() : dataSet.FieldByName(CodeField)->AsString();
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(true);
    const int code = allRows.requireField(CodeField);
    const int parent = allRows.requireField(u"vc_parent");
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
    for (TAccountTable table : {TAccountTable::Verified, TAccountTable::Unverified}) {
        const RecordsetPtr& allRows = table == TAccountTable::Verified ? m_allRows_yfh : m_allRows_wfh;
        if (allRows && DataSetOf(table)->Active())
            showRows(*DataSetOf(table), *allRows, VisibleRows);
    }
}

void TFramZEPLO_PLUS_List::applyChangesOnly()
{
    const std::vector<CopyComparison::Difference>& differences = Differences();
    for (TAccountTable table : {TAccountTable::Verified, TAccountTable::Unverified}) {
        const RecordsetPtr& own = table == TAccountTable::Verified ? m_allRows_yfh : m_allRows_wfh;
        if (!own || !DataSetOf(table)->Active())
            continue;
        markChanges(*DataSetOf(table)->Recordset(),
                    CopyComparison::codesHeldBy(differences, table == TAccountTable::Verified));
        showRows(*DataSetOf(table), *own, ChangesOnlyRows);
    }
}
