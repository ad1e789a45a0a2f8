#pragma once

#include "core/Decimal.h"
#include "ui/TEdit.h"

// A number editor. It shows its value through DisplayFormat (see core/NumberFormat.h; by default
// ",0.00;-,0.00": digits grouped by three, two decimals, '-' before negative numbers) in the
// locale's separators. With FormatOnEditing the integer digits stay grouped while the user types.
//
// The user may type digits, one decimal point and a leading '-'; group separators typed or pasted
// are ignored. An edit is refused, and the text stays as it was, when it would leave no number, more
// decimals than the format shows, or more than MaxLength characters once formatted. Leaving the
// editor formats its value again. Its height is what the layout gives (no auto-size).
class TCurrencyEdit : public TEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent, const QString& name = {});

    // The number the editor shows, read exactly and rounded to the format's decimals; 0 for an empty
    // text or a lone '-'.
    Decimal Value() const;
    void SetValue(const Decimal& value);

    const QString& DisplayFormat() const { return m_displayFormat; }
    // Shows the value through the new format.
    void SetDisplayFormat(const QString& format);
    bool FormatOnEditing() const { return m_formatOnEditing; }
    void SetFormatOnEditing(bool on) { m_formatOnEditing = on; }

protected:
    bool acceptEdit(QString& text, int& caret) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_displayFormat;
    bool m_formatOnEditing = false;
};
