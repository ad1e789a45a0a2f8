#pragma once

#include "ui/TControl.h"

#include <QLineEdit>
#include <algorithm>

// A single-line edit box. MaxLength limits what the user types or pastes (0: no limit); text set
// by the program is kept whole, as stored layouts and callers expect.
class TEdit : public TControlOf<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent, const QString& name = {});

    QString Text() const { return text(); }
    void SetText(const QString& text);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = std::max(0, length); }

protected:
    // The text as the user just changed it, with the caret where it is now: true keeps it; false
    // puts back the text before the change. The edit box refuses texts beyond MaxLength.
    virtual bool acceptEdit(QString& text, int& caret);

private:
    void userEdited(const QString& text);

    int m_maxLength = 0;
    QString m_accepted;
    int m_acceptedCaret = 0;
};
