#pragma once

#include "core/Decimal.h"
#include "data/Recordset.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace fixture {

using namespace Qt::StringLiterals;

// A row of the key table: a code, a name, a second key part, a key of six decimal places (which a
// field shows rounded to four) and a key in a hidden column.
struct KeyRow {
    QString code;
    QString name;
    int part = 0;
    QString exact = u"0"_s;
    QString hidden;
};

inline FieldDef keyField(const QString& name, AdoType type, int precision = 0, int scale = 0,
                         bool hidden = false)
{
    FieldDef def = nullableField(name, type, type == AdoType::VarWChar ? 40 : 0, precision, scale);
    def.hidden = hidden;
    return def;
}

inline RecordsetPtr keyTable(const std::vector<KeyRow>& rows)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(keyField(u"vc_code"_s, AdoType::VarWChar));
    rs->appendField(keyField(u"vc_name"_s, AdoType::VarWChar));
    rs->appendField(keyField(u"l_part"_s, AdoType::Integer));
    rs->appendField(keyField(u"n_exact"_s, AdoType::Numeric, 18, 6));
    rs->appendField(keyField(u"h_key"_s, AdoType::VarWChar, 0, 0, true));
    rs->open();
    for (const KeyRow& row : rows) {
        rs->addNew();
        rs->setValues({{0, row.code},
                       {1, row.name},
                       {2, row.part},
                       {3, *Decimal::parse(row.exact)},
                       {4, row.hidden.isEmpty() ? Variant() : Variant(row.hidden)}});
    }
    return rs;
}

// Rows A to D with names in reverse order, parts 1 and 2 and keys that differ only in the fifth place.
inline std::vector<KeyRow> fourRows()
{
    return {{u"A"_s, u"丁"_s, 1, u"1.000011"_s, u"ha"_s},
            {u"B"_s, u"丙"_s, 2, u"1.000012"_s, u"hb"_s},
            {u"C"_s, u"乙"_s, 1, u"1.000013"_s, u"hc"_s},
            {u"D"_s, u"甲"_s, 2, u"1.000014"_s, u"hd"_s}};
}

inline std::vector<KeyRow> rowsOf(const std::vector<KeyRow>& all, const QString& codes)
{
    std::vector<KeyRow> picked;
    for (const QChar code : codes) {
        for (const KeyRow& row : all) {
            if (row.code == code)
                picked.push_back(row);
        }
    }
    return picked;
}

// A list frame in a shown window, on a dataset that each refresh reloads from `next`.
class ListFrameTest : public testing::Test {
protected:
    ListFrameTest()
    {
        window.resize(640, 400);
        frame = new TBaseListFrame(&window, u"ListFrame"_s);
        frame->SetAlign(alClient);
        frame->SetOnRefresh([this](TDataSet*& shown) {
            ++refreshes;
            handedIn = shown;
            dataSet.SetRecordset(keyTable(next));
            shown = &dataSet;
        });
    }

    void load(const std::vector<KeyRow>& rows)
    {
        next = rows;
        frame->RefreshData();
    }
    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The current row's code, "" without one.
    QString current() const
    {
        return dataSet.IsEmpty() ? QString() : dataSet.FieldByName(u"vc_code")->AsString();
    }
    // The codes in the order the dataset shows them.
    QString shownCodes() const
    {
        QString codes;
        const RecordsetPtr& rs = dataSet.Recordset();
        for (int i = 1; rs && i <= rs->recordCount(); ++i)
            codes += rs->valueAt(i, 0).toString();
        return codes;
    }
    void moveTo(const QString& code) { ASSERT_TRUE(dataSet.Locate(u"vc_code"_s, code, {})); }

    // A click on a grid cell, delivered to the part of the grid that shows it.
    void clickCell(int column, int row, Qt::KeyboardModifiers keys = {},
                   Qt::MouseButton button = Qt::LeftButton)
    {
        TDBGridEh* grid = frame->DBGridEh1;
        const QPoint point = grid->CellRect(column, row).center();
        QWidget* target = grid->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, button, keys, target->mapFrom(grid, point));
    }

    QWidget window;
    TBaseListFrame* frame;
    TADODataSet dataSet;
    std::vector<KeyRow> next;
    TDataSet* handedIn = nullptr;
    int refreshes = 0;
};

} // namespace fixture
