// The conditions of the last OK, kept in the operator's settings file.
#include "Qecalendar.h"
#include "Qectrls.h"
#include "Qedateutils.h"
#include "Qeiniutils.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "core/TextUtils.h"
#include "dialogs/BaseListFrame_Select.h"
#include "shared/qePubUtils.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"LastSelect"_s;

QString key(const QString& name, int i)
{
    return name + QString::number(i);
}

} // namespace

// Fills the rows from the file once the base's handler has run. Without a file or a saved count
// the rows stay as the caller prepared them.
void TSelectForm::FormShow(QObject* Sender)
{
    TBaseDialogForm::FormShow(Sender);
    const QString fileName = IniFilename();
    if (!QFileInfo::exists(fileName))
        return;
    const TqeIniFile ini(fileName);
    const int saved = ini.ReadInteger(Section, u"iCount"_s, 0);
    // The field names the list offers, as one comma-delimited text between commas.
    const QString offered = u","_s + joinDelimited(Row(1).zd->Values(), u',') + u","_s;
    if (saved == 0)
        return;
    // i counts saved entries and r the next free row, so skipped entries leave no gap: if entry 2
    // of 3 is no longer offered, entry 3 goes into row 2.
    int r = 1;
    for (int i = 1; i <= saved; ++i) {
        const QString name = ini.ReadString(Section, key(u"FieldName"_s, i), QString());
        // The commas on both sides make the match a whole name: ",ab," is not found in ",abc,d,".
        if (name.isEmpty() || !offered.contains(u","_s + name + u","_s))
            continue;
        if (r > MaxRows)
            break;
        RowCount = r;
        const int n = r++;
        // The order matters: the field decides the type, setupRow refills the condition box and
        // picks the editor by that type, and only then can the saved condition and value be put
        // in.
        showRow(n);
        Row(n).zd->SetValue(name);
        setupRow(n);
        Row(n).tj->SetValue(ini.ReadString(Section, key(u"FieldTJ"_s, i), u"0"_s));
        restoreValue(n, ini.ReadString(Section, key(u"FieldValue"_s, i), QString()));
        growByRow();
    }
    if (RowCount == MaxRows)
        ToolButton1->SetEnabled(false);
}

void TSelectForm::restoreValue(int n, const QString& value)
{
    const ConditionRow& row = Row(n);
    // The visible editor stands for the type, so setupRow must have run for this row.
    if (row.Edit->Visible()) {
        row.Edit->SetText(value);
    } else if (row.cEdit->Visible()) {
        row.cEdit->SetValue(textToNumber(value).value_or(Decimal()));
    } else {
        try {
            row.dEdit->SetDateTime(qeStrToDateTime(value, GetAccountDate()));
        } catch (const Exception&) {
            // The date SetupRow gave the row stays.
        }
    }
}

void TSelectForm::BBtnOKClick(QObject*)
{
    const QString fileName = IniFilename();
    if (!QFileInfo::exists(fileName))
        return;
    TqeIniFile ini(fileName);
    // The count limits what is read back: after saving four rows and then two, entries 3 and 4 are
    // not rewritten here, but FormShow stops at 2.
    ini.WriteInteger(Section, u"iCount"_s, RowCount);
    for (int a = 1; a <= RowCount; ++a) {
        ini.WriteString(Section, key(u"FieldName"_s, a), Row(a).zd->Value());
        ini.WriteString(Section, key(u"FieldTJ"_s, a), Row(a).tj->Value());
        ini.WriteString(Section, key(u"FieldValue"_s, a), rememberedValue(a));
    }
}

QString TSelectForm::rememberedValue(int n) const
{
    const ConditionRow& row = Row(n);
    if (row.Edit->Visible())
        return row.Edit->Text();
    // Takes the number itself, not the editor's formatted text, so that restoreValue reads it back
    // without the grouping.
    if (row.cEdit->Visible())
        return numberToText(row.cEdit->Value());
    // The date counts whether or not its check box is ticked.
    return qeDateToStr(row.dEdit->DateTime());
}
