#pragma once

#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/TPageControl.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Pieces shared by the tests of the account-settings frame: scripted answers in the host's
// shapes, the context a creator hands over, and clicks on the cells of a table's grid.
namespace accountframe {

using namespace Qt::StringLiterals;

inline QString context(const QString& fundId, int verify = 1, int grant = 1)
{
    return uR"(<param FundID="%1" iGrant="%2" Verify="%3"/>)"_s.arg(fundId).arg(grant).arg(verify);
}

inline FieldDef field(const char* name, AdoType type)
{
    return nullableField(QString::fromLatin1(name), type, type == AdoType::VarWChar ? 40 : 0);
}

// A list answer: rows of VC_CODE, VC_Name, vc_parent, L_Level, L_Leaf, l_fundid, XZ, XS, the
// switches as texts.
inline QString accountsText(const std::vector<std::vector<Variant>>& rows)
{
    return recordsetText({field("VC_CODE", AdoType::VarWChar), field("VC_Name", AdoType::VarWChar),
                          field("vc_parent", AdoType::VarWChar), field("L_Level", AdoType::Integer),
                          field("L_Leaf", AdoType::Integer), field("l_fundid", AdoType::Integer),
                          field("XZ", AdoType::VarWChar), field("XS", AdoType::VarWChar)},
                         rows);
}

// An answer of one field, one row per value.
inline QString oneValue(const char* name, AdoType type, const std::vector<Variant>& values)
{
    std::vector<std::vector<Variant>> rows;
    for (const Variant& value : values)
        rows.push_back({value});
    return recordsetText({field(name, type)}, rows);
}

// The grid row (1 for the first shown account) of an account; 0 when the table does not show it.
inline int gridRowOf(TFramZEPLO_PLUS_List& frame, TAccountTable table, const QString& code)
{
    const RecordsetPtr& rows = frame.DataSetOf(table)->Recordset();
    const int codeField = rows->requireField(u"vc_code");
    for (int i = 1; i <= rows->recordCount(); ++i) {
        if (rows->valueAt(i, codeField).toString() == code)
            return i;
    }
    return 0;
}

// A click with the mouse, on the table's tab, in the middle of the cell of the account's row
// under the column with the title, as a person makes it.
inline void clickCell(TFramZEPLO_PLUS_List& frame, TAccountTable table, const QString& code,
                      const QString& title)
{
    frame.pagecontrol1->SetActivePageIndex(table == TAccountTable::Verified ? 0 : 1);
    TDBGridEh* grid = frame.ItemsFrame(table)->DBGridEh1;
    int column = -1;
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        if (grid->Columns()[i]->Visible() && grid->Columns()[i]->Title().Caption() == title)
            column = i + grid->IndicatorOffset();
    }
    const int row = gridRowOf(frame, table, code);
    ASSERT_GE(column, 0) << title.toStdString();
    ASSERT_GT(row, 0) << code.toStdString();
    const QPoint point = grid->CellRect(column, row).center();
    QWidget* target = grid->childAt(point);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
}

// The shown accounts of a table with their check boxes: "10020101|[x]|[ ]".
inline QStringList switchRows(TFramZEPLO_PLUS_List& frame, TAccountTable table)
{
    const RecordsetPtr& rows = frame.DataSetOf(table)->Recordset();
    QStringList lines;
    if (!rows)
        return lines;
    const int code = rows->requireField(u"vc_code");
    const int xz = rows->requireField(u"XZTMP");
    const int xs = rows->requireField(u"XSTMP");
    auto box = [](const Variant& ticked) { return ticked.toBool() ? u"[x]"_s : u"[ ]"_s; };
    for (int i = 1; i <= rows->recordCount(); ++i)
        lines << rows->valueAt(i, code).toString() + u'|' + box(rows->valueAt(i, xz)) + u'|' +
                     box(rows->valueAt(i, xs));
    return lines;
}

} // namespace accountframe
