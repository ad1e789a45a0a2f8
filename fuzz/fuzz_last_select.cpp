// The remembered filter conditions: any bytes as the operator's settings file, then the filter
// dialog shown (over a real SQLite service) for a list whose field names hold blanks, commas and
// quotes. Showing ends in time whatever "iCount" says and fills one to ten rows, each with an
// offered field selected. OK saves them, unless the file cannot be read (then it stays as it
// was); what it saved, a second dialog shows alike and saves again to the very same bytes.
#include "FuzzCheck.h"
#include "FuzzHost.h"
#include "FuzzWidgets.h"
#include "Qeiniutils.h"
#include "core/Exception.h"
#include "dialogs/BaseListFrame_Select.h"
#include "service/Operators.h"
#include "ui/TButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Field {
    QString caption;
    QString name;
    QString type;
};

const Field fields[] = {
    {u"代码"_s, u"vc_code"_s, u"string"_s},
    {u"金额"_s, u"en_amount"_s, u"number"_s},
    {u"日期"_s, u"d_date"_s, u"date"_s},
    {u"显示"_s, u"b_show"_s, u"boolean"_s},
    {u"空格"_s, u"a b"_s, u"string"_s},
    {u"逗号"_s, u"x,y"_s, u"number"_s},
    {u"引号"_s, u"q\"t"_s, u"string"_s},
    {u"名称"_s, u"名称"_s, u"string"_s},
    {u"x"_s, u"x"_s, u"date"_s},
    {u"y"_s, u"y"_s, u"string"_s},
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<TSelectForm> shownDialog()
{
    auto dialog = std::make_unique<TSelectForm>(nullptr);
    for (const Field& field : fields)
        dialog->AddField(field.caption, field.name, field.type);
    dialog->zd1Change(nullptr);
    dialog->FormShow(dialog.get());
    QE_FUZZ_CHECK(dialog->RowCount >= 1 && dialog->RowCount <= TSelectForm::MaxRows);
    QE_FUZZ_CHECK(dialog->ToolButton1->Enabled() == (dialog->RowCount < TSelectForm::MaxRows));
    return dialog;
}

// The rows as the list's filter reads them, one line each.
QString rowsText(const TSelectForm& dialog)
{
    QString text;
    for (const TSelectForm::RowCondition& row : dialog.Conditions()) {
        QE_FUZZ_CHECK(row.field >= 0);
        text += u"%1|%2|%3|%4|%5|%6\n"_s.arg(row.field).arg(row.code, row.type, row.text, row.shown,
                                                            row.number.toString());
    }
    return text;
}

// The operator's settings in a folder of their own; date rows start at the account date, which
// the host's database gives.
struct OperatorSettings {
    QTemporaryDir configHome;
    FuzzDatabase database{[](Database& db) { addOperator(db, u"maker"_s, u"maker"_s, 1000); }};
    FuzzHost host{database, u"maker"_s};
    QString path;

    OperatorSettings()
    {
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        path = IniFilename();
        QE_FUZZ_CHECK(QDir().mkpath(QFileInfo(path).path()));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = widgetFixture<OperatorSettings>().path;
    {
        QFile file(path);
        QE_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const std::unique_ptr<TSelectForm> first = shownDialog();
    const QString restored = rowsText(*first);
    try {
        first->BBtnOKClick(nullptr);
    } catch (const Exception&) {
        // A file the settings cannot read is refused a write, which would lose it.
        QE_FUZZ_CHECK(contents(path) == QByteArrayView(data, qsizetype(size)));
        return 0;
    }
    const QByteArray saved = contents(path);

    const std::unique_ptr<TSelectForm> second = shownDialog();
    QE_FUZZ_CHECK(rowsText(*second) == restored);
    second->BBtnOKClick(nullptr);
    QE_FUZZ_CHECK(contents(path) == saved);
    return 0;
}
