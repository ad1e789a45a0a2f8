/*
 * Provides date and time widgets around one QDateTimeEdit and converts between its value and
 * TDateTime. The base class sets the editor in a row; the picker derived from it uses rowLayout
 * and editor to put a check box in front and to enable or disable the editor. The value lives in
 * the editor alone, so there is no second copy to keep in step.
 */
#include "Qecalendar.h"

#include "core/Exception.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The editor cannot go below the year 100.
const QDate firstDate(100, 1, 1);
const QDate lastDate(9999, 12, 31);

QString displayFormat(TDateTimeKind kind)
{
    return kind == TDateTimeKind::dtkDate ? u"yyyy-MM-dd"_s : u"yyyy-MM-dd HH:mm:ss"_s;
}

} // namespace

// The pointers do not own: the widgets are children of the calendar, and Qt deletes them with it.
struct TqefCommonCalendar::Private {
    QHBoxLayout* row = nullptr;
    QDateTimeEdit* edit = nullptr;
    TDateTimeKind kind = TDateTimeKind::dtkDate;
};

TqefCommonCalendar::TqefCommonCalendar(QWidget* owner) : QWidget(owner), d(std::make_unique<Private>())
{
    d->row = new QHBoxLayout(this);
    d->row->setContentsMargins(0, 0, 0, 0);
    d->row->setSpacing(2);
    d->edit = new QDateTimeEdit(this);
    d->edit->setObjectName(u"Edit"_s);
    // Stored values have no zone; UTC keeps the editor from moving them across daylight-saving gaps.
    d->edit->setTimeSpec(Qt::UTC);
    d->edit->setCalendarPopup(true);
    // The upper limit is the last millisecond of the day, so any time on 9999-12-31 is accepted.
    d->edit->setDateTimeRange(QDateTime(firstDate, QTime(0, 0), Qt::UTC),
                              QDateTime(lastDate, QTime(23, 59, 59, 999), Qt::UTC));
    d->edit->setDisplayFormat(displayFormat(d->kind));
    d->row->addWidget(d->edit, 1);
    setFocusProxy(d->edit);
}

TqefCommonCalendar::~TqefCommonCalendar() = default;

TDateTime TqefCommonCalendar::DateTime() const
{
    return TDateTime::fromDateTime(d->edit->dateTime());
}

void TqefCommonCalendar::SetDateTime(TDateTime value)
{
    // Checked before the editor is touched, so a refused value leaves the old one in place.
    const QDate date = value.date();
    if (!date.isValid() || date < firstDate || date > lastDate)
        throw Exception(u"日期超出范围（0100-01-01 至 9999-12-31）：%1"_s.arg(value.days()));
    d->edit->setDateTime(QDateTime(date, value.time(), Qt::UTC));
}

TDateTimeKind TqefCommonCalendar::Kind() const
{
    return d->kind;
}

void TqefCommonCalendar::SetKind(TDateTimeKind kind)
{
    d->kind = kind;
    d->edit->setDisplayFormat(displayFormat(kind));
}

QString TqefCommonCalendar::Text() const
{
    return d->edit->text();
}

QHBoxLayout* TqefCommonCalendar::rowLayout() const
{
    return d->row;
}

QWidget* TqefCommonCalendar::editor() const
{
    return d->edit;
}

struct TqefDateTimePicker::Private {
    QCheckBox* checkBox = nullptr;
    QWidget* editor = nullptr;

    // Disabled only when the box is shown and unchecked. isHidden reads the box's own setting;
    // isVisible would also be false while the window is not yet on screen.
    void updateEditor() const { editor->setEnabled(checkBox->isChecked() || checkBox->isHidden()); }
};

TqefDateTimePicker::TqefDateTimePicker(QWidget* owner)
    : TqefCommonCalendar(owner), d(std::make_unique<Private>())
{
    d->editor = editor();
    d->checkBox = new QCheckBox(this);
    d->checkBox->setObjectName(u"CheckBox"_s);
    d->checkBox->setChecked(true);
    // Hidden explicitly, or the box would appear together with its parent.
    d->checkBox->setVisible(false);
    rowLayout()->insertWidget(0, d->checkBox);
    connect(d->checkBox, &QCheckBox::toggled, this, [this] { d->updateEditor(); });
}

TqefDateTimePicker::~TqefDateTimePicker() = default;

bool TqefDateTimePicker::ShowCheckbox() const
{
    return !d->checkBox->isHidden();
}

void TqefDateTimePicker::SetShowCheckbox(bool show)
{
    d->checkBox->setVisible(show);
    // Showing or hiding the box emits no toggled signal, so the editor is updated by hand.
    d->updateEditor();
}

bool TqefDateTimePicker::Checked() const
{
    return d->checkBox->isChecked();
}

void TqefDateTimePicker::SetChecked(bool checked)
{
    // A change emits toggled, which updates the editor.
    d->checkBox->setChecked(checked);
}
