#pragma once

#include "core/TDateTime.h"

#include <QString>
#include <QWidget>
#include <memory>

class QHBoxLayout;

// What a date editor shows and lets the user edit.
enum class TDateTimeKind { dtkDate, dtkDateTime };

// A date editor with a drop-down calendar. It shows its value as "YYYY-MM-DD", or
// "YYYY-MM-DD HH:MM:SS" for dtkDateTime; the user edits it section by section, so no free
// text is ever parsed. Values hold no time zone. The range is 0100-01-01 to 9999-12-31.
class TqefCommonCalendar : public QWidget {
public:
    explicit TqefCommonCalendar(QWidget* owner);
    ~TqefCommonCalendar() override;

    // The whole value, the time of day included even where dtkDate does not show it.
    TDateTime DateTime() const;
    // Raises Exception for a value outside the range; the editor then keeps its value.
    void SetDateTime(TDateTime value);

    TDateTimeKind Kind() const;
    void SetKind(TDateTimeKind kind);

    // The value as the editor shows it.
    QString Text() const;

protected:
    // The row the editor sits in, for controls a derived editor puts beside it.
    QHBoxLayout* rowLayout() const;
    QWidget* editor() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

// The date editor with an optional check box in front of it, for values that may be left
// out: the check box tells whether the value counts. While the box is shown and not
// ticked, the date cannot be edited. Checked() is true until SetChecked(false) or the user
// clears the box, whether or not the box is shown.
class TqefDateTimePicker : public TqefCommonCalendar {
public:
    explicit TqefDateTimePicker(QWidget* owner);
    ~TqefDateTimePicker() override;

    bool ShowCheckbox() const;
    void SetShowCheckbox(bool show);

    bool Checked() const;
    void SetChecked(bool checked);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};
