// The conditions of the last OK, kept in the operator's settings file.
#include "Qecalendar.h"
#include "Qectrls.h"
#include "Qedateutils.h"
#include "Qeiniutils.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "dialogs/BaseListFrame_Select.h"
#include "dialogs/LastSelect.h"
#include "shared/qePubUtils.h"
#include "ui/TButton.h"
#include "ui/TCurrencyEdit.h"
#include "ui/TEdit.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

void TSelectForm::FormShow(QObject* Sender)
{
    TBaseDialogForm::FormShow(Sender);
    const QString fileName = IniFilename();
    if (!QFileInfo::exists(fileName))
        return;
    int n = 0;
    for (const RememberedCondition& condition :
         readLastSelect(TqeIniFile(fileName), Row(1).zd->Values(), MaxRows)) {
        RowCount = ++n;
        showRow(n);
        Row(n).zd->SetValue(condition.fieldName);
        setupRow(n);
        Row(n).tj->SetValue(condition.code);
        restoreValue(n, condition.value);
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
    // One write: a value the file cannot hold (a line break a remembered text brought along) must
    // not leave "iCount" and the first entries new and the rest old.
    std::vector<std::pair<QString, QString>> entries{{u"iCount"_s, QString::number(RowCount)}};
    for (int a = 1; a <= RowCount; ++a) {
        entries.emplace_back(lastSelectKey(u"FieldName"_s, a), Row(a).zd->Value());
        entries.emplace_back(lastSelectKey(u"FieldTJ"_s, a), Row(a).tj->Value());
        entries.emplace_back(lastSelectKey(u"FieldValue"_s, a), rememberedValue(a));
    }
    TqeIniFile(fileName).WriteStrings(LastSelectSection, entries);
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
