#pragma once

#include "data/Recordset.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "grid/TDBGridEh.h"
#include "tests/platform/data/RecordsetFixture.h"
#include "tests/support/MouseInput.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

inline void PrintTo(const TGridCoord& cell, std::ostream* out)
{
    *out << '(' << cell.X << ", " << cell.Y << ')';
}

namespace gridfx {

enum Field { Code, Name, Level, Checked, State };

using fixture::field;

inline QString code(int row)
{
    return QString::number(1000 + row);
}

// Accounts "1001", "1002" ... named "科目1" ..., level row % 3, the check box on for even rows,
// state row % 6.
inline RecordsetPtr accounts(int count)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    rs->appendField(field(u"VC_Name"_s, AdoType::VarWChar));
    rs->appendField(field(u"L_Level"_s, AdoType::Integer));
    rs->appendField(field(u"XZTMP"_s, AdoType::Boolean));
    rs->appendField(field(u"state"_s, AdoType::Integer));
    rs->open();
    Recordset::RowAppender rows(*rs);
    for (int row = 1; row <= count; ++row) {
        rows.setText(Code, code(row));
        rows.setText(Name, QString(u"科目"_s + QString::number(row)));
        rows.setInt64(Level, row % 3);
        rows.setBool(Checked, row % 2 == 0);
        rows.setInt64(State, row % 6);
        rows.endRow();
    }
    return rs;
}

constexpr int CodeWidth = 60;
constexpr int NameWidth = 100;
constexpr int LevelWidth = 40;
constexpr int CheckWidth = 50;
constexpr int StateWidth = 70;

// Every row of a model as its cells' texts joined by '|', check boxes as [x], [ ] or [?].
inline QStringList rowsTextOf(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            const QVariant check = model.data(index, Qt::CheckStateRole);
            if (!check.isValid())
                cells << model.data(index, Qt::DisplayRole).toString();
            else if (check.toInt() == Qt::Checked)
                cells << u"[x]"_s;
            else
                cells << (check.toInt() == Qt::Unchecked ? u"[ ]"_s : u"[?]"_s);
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// A grid "DBGridEh1" over the accounts with the columns code, name, level, a check box and the
// state shown through its pick list.
class GridFixture {
public:
    explicit GridFixture(int rows = 8)
    {
        dataSet.setObjectName(u"FDataSet"_s);
        source.setObjectName(u"dsData"_s);
        dataSet.SetRecordset(accounts(rows));
        source.SetDataSet(&dataSet);
        grid = std::make_unique<TDBGridEh>(nullptr, u"DBGridEh1"_s);
        grid->SetDataSource(&source);
        grid->Columns().Clear(); // the owner's columns instead of one per field
        addColumn(u"VC_CODE"_s, u"科目"_s, CodeWidth);
        addColumn(u"VC_Name"_s, u"名称"_s, NameWidth);
        addColumn(u"L_Level"_s, u"级次"_s, LevelWidth);
        addColumn(u"XZTMP"_s, u"可用头寸"_s, CheckWidth)->SetCheckboxes(true);
        TColumnEh* state = addColumn(u"state"_s, u"状态"_s, StateWidth);
        state->SetKeyList(u"0,1,2,3,4,5"_s.split(u','));
        state->SetPickList(u"未复核,复核,新增,修改,删除,作废"_s.split(u','));
        grid->SetDefaultRowHeight(17);
    }

    TColumnEh* addColumn(const QString& fieldName, const QString& title, int width)
    {
        TColumnEh* column = grid->Columns().Add();
        column->SetFieldName(fieldName);
        column->Title().SetCaption(title);
        column->SetWidth(width);
        return column;
    }

    // Shows the grid at the size and lets it lay itself out.
    void show(int width = 420, int height = 200)
    {
        grid->resize(width, height);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        QCoreApplication::processEvents();
    }

    // Every row of the grid's model as "1001|科目1|1|[ ]|复核".
    QStringList rowsText() const { return rowsTextOf(*grid->model()); }

    QString currentCode() const { return dataSet.FieldByName(u"VC_CODE")->AsString(); }

    TADODataSet dataSet;
    TDataSource source;
    std::unique_ptr<TDBGridEh> grid;
};

// Presses and releases (or double-clicks) a button at a point in grid coordinates, on the child
// widget that is there, as a user would.
inline void mouseAt(TDBGridEh& grid, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {}, bool doubleClick = false)
{
    QWidget* target = grid.childAt(at);
    ASSERT_NE(target, nullptr) << "no widget at " << at.x() << "," << at.y();
    const QPoint local = target->mapFrom(&grid, at);
    if (doubleClick)
        doubleClickAsAPerson(*target, local, button, modifiers);
    else
        QTest::mouseClick(target, button, modifiers, local);
}

inline void clickCell(TDBGridEh& grid, int col, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
{
    const QRect cell = grid.CellRect(col, row);
    ASSERT_FALSE(cell.isEmpty()) << "cell " << col << "," << row << " is not in view";
    mouseAt(grid, cell.center(), button, modifiers);
}

} // namespace gridfx
