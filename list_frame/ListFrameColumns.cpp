/*
 * Finds or creates grid columns and applies settings written as text, such as
 * "width=80;align=right". The text is upper-cased and split into items, and each item's key
 * selects the column property to set. Unknown keys and unreadable values leave the column as it
 * was.
 */
#include "core/TextUtils.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

using namespace Qt::StringLiterals;

namespace {

// A number, decimals included, is true when not zero; the words true and false count in any
// case; anything else keeps the current setting.
bool readBoolean(const QString& value, bool current)
{
    if (const std::optional<double> number = parseDouble(value))
        return *number != 0;
    if (value.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"FALSE"_s, Qt::CaseInsensitive) == 0)
        return false;
    return current;
}

void applyAlignment(TColumnEh& column, const QString& value)
{
    // A match anywhere in the value is enough, so "taLeftJustify", upper-cased by then, also
    // aligns left. The first word found in this order decides.
    if (value.contains(u"LEFT"_s))
        column.SetAlignment(Qt::AlignLeft);
    else if (value.contains(u"RIGHT"_s))
        column.SetAlignment(Qt::AlignRight);
    else if (value.contains(u"CENTER"_s))
        column.SetAlignment(Qt::AlignHCenter);
}

void applyItem(TColumnEh& column, const QString& key, const QString& value)
{
    bool isInteger = false;
    if (key == u"WIDTH"_s) {
        const int width = value.toInt(&isInteger);
        if (isInteger)
            column.SetWidth(width);
    } else if (key == u"TITLE"_s) {
        column.Title().SetCaption(value);
    } else if (key == u"ALIGNMENT"_s || key == u"ALIGN"_s) {
        applyAlignment(column, value);
    } else if (key == u"WORDWRAP"_s) {
        column.SetWordWrap(readBoolean(value, column.WordWrap()));
    } else if (key == u"CHECKBOX"_s || key == u"CHECKBOXS"_s) {
        column.SetCheckboxes(readBoolean(value, column.Checkboxes()));
    } else if (key == u"AUTOWIDTH"_s) {
        column.SetAutoFitColWidth(readBoolean(value, column.AutoFitColWidth()));
    } else if (key == u"INDEX"_s) {
        const int index = value.toInt(&isInteger);
        // Valid positions run from 0 to the column count minus one; with 5 columns, 5 is ignored.
        if (isInteger && index >= 0 && index < column.Grid()->Columns().Count())
            column.SetIndex(index);
    }
}

} // namespace

TColumnEh* TBaseListFrame::FindColumn(const QString& FieldName, bool CreateIfMissing)
{
    TDBGridColumnsEh& columns = DBGridEh1->Columns();
    if (TColumnEh* column = columns.FindByFieldName(FieldName))
        return column;
    if (!CreateIfMissing)
        return nullptr;
    TColumnEh* column = columns.Add();
    column->SetFieldName(FieldName);
    // Only a column created here gets the centred title; an existing one is returned untouched.
    column->Title().SetAlignment(Qt::AlignHCenter);
    return column;
}

void TBaseListFrame::ApplyColumnSpec(TColumnEh* Column, const QString& Settings)
{
    if (Column == nullptr || Settings.isEmpty())
        return;
    // One semicolon anywhere makes it the only separator, so commas can then stand inside values:
    // "title=a,b;width=80" holds two items.
    const QChar separator = Settings.contains(u';') ? u';' : u',';
    for (const QString& item : splitDelimited(upperAscii(Settings), separator)) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            continue;
        // Only the first "=" divides the item, so "TITLE=A=B" gives the value "A=B".
        const QString value = item.mid(equals + 1).trimmed();
        // An empty value changes nothing, so "TITLE=" does not clear a caption.
        if (!value.isEmpty())
            applyItem(*Column, item.left(equals), value);
    }
}
