// Column layout texts ("Width=30;Title=序号;Index=0"), applied to the columns of a list frame in
// a shown window (the serial-number and selection columns on or off as the first byte says), each
// text to the column the byte before it picks. A text never adds or drops a column, leaves every
// width within its column's bounds, and applied twice in a row does what it did once; the grid
// then paints.
#include "FuzzCheck.h"
#include "FuzzWidgets.h"
#include "core/Decimal.h"
#include "data/Recordset.h"
#include "data/TADODataSet.h"
#include "grid/TColumnEh.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

RecordsetPtr accounts()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(nullableField(u"vc_code"_s, AdoType::VarWChar, 40));
    rs->appendField(nullableField(u"vc_name"_s, AdoType::VarWChar, 40));
    rs->appendField(nullableField(u"b_used"_s, AdoType::Boolean));
    rs->appendField(nullableField(u"en_ye"_s, AdoType::Numeric, 0, 18, 2));
    rs->open();
    const Variant rows[][4] = {
        {u"1002"_s, u"银行存款"_s, true, *Decimal::parse(u"12.50")},
        {u"100201"_s, u"活期存款 with a name long enough to wrap in a narrow column"_s, false, Variant()},
        {u"1021"_s, Variant(), Variant(), *Decimal::parse(u"-0.01")},
    };
    for (const auto& row : rows) {
        rs->addNew();
        for (int field = 0; field < 4; ++field)
            rs->setValue(field, row[field]);
    }
    return rs;
}

QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Every column in one line, in grid order.
QString columnsText(const TDBGridEh& grid)
{
    QString text;
    const TDBGridColumnsEh& columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumnEh& column = *columns[i];
        QE_FUZZ_CHECK(column.Index() == i);
        QE_FUZZ_CHECK(column.Width() >= column.MinWidth() &&
                      (column.MaxWidth() == 0 || column.Width() <= column.MaxWidth()));
        text += u"%1 w=%2 t=%3 a=%4 wrap=%5 box=%6 auto=%7\n"_s.arg(column.FieldName())
                    .arg(column.Width())
                    .arg(column.Title().Caption())
                    .arg(int(column.Alignment()))
                    .arg(int(column.WordWrap()))
                    .arg(int(column.Checkboxes()))
                    .arg(int(column.AutoFitColWidth()));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::uint8_t switches = input.ConsumeIntegral<std::uint8_t>();
    QWidget& window = widgetFixture<QWidget>();
    TADODataSet dataSet;
    const auto frame = std::make_unique<TBaseListFrame>(&window, u"ListFrame"_s);
    frame->SetAlign(alClient);
    frame->SetOnRefresh([&dataSet](TDataSet*& shown) {
        dataSet.SetRecordset(accounts());
        shown = &dataSet;
    });
    frame->RefreshData();
    frame->SetbShowSerialNO(switches & 1);
    frame->SetMultiSelect(switches & 2);
    if (!window.isVisible()) {
        window.resize(640, 400);
        window.show();
    }
    frame->show();

    TDBGridEh& grid = *frame->DBGridEh1;
    const int count = grid.Columns().Count();
    while (input.remaining_bytes() > 0) {
        TColumnEh* column = grid.Columns()[input.ConsumeIntegral<std::uint8_t>() % count];
        const QString layout = utf8(input.ConsumeRandomLengthString(128));
        frame->ApplyColumnSpec(column, layout);
        const QString once = columnsText(grid);
        frame->ApplyColumnSpec(column, layout);
        QE_FUZZ_CHECK(columnsText(grid) == once);
        QE_FUZZ_CHECK(grid.Columns().Count() == count);
    }
    window.grab();
    return 0;
}
