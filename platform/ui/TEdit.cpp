/*
 * Remembers the last accepted text and caret beside the Qt line edit, so that a refused user edit
 * can be undone.
 */
#include "ui/TEdit.h"

TEdit::TEdit(QWidget* parent, const QString& name) : TControlOf<QLineEdit>(parent, name)
{
    connect(this, &QLineEdit::textEdited, this, &TEdit::userEdited);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int caret) {
        // During a user edit the text differs from the accepted one, so the caret from before the
        // edit is kept for a refusal.
        if (text() == m_accepted)
            m_acceptedCaret = caret;
    });
}

void TEdit::SetText(const QString& text)
{
    m_accepted = text;
    setText(text);
    m_acceptedCaret = cursorPosition();
}

bool TEdit::acceptEdit(QString& text, int&)
{
    return m_maxLength == 0 || text.size() <= m_maxLength;
}

void TEdit::userEdited(const QString& edited)
{
    QString text = edited;
    int caret = cursorPosition();
    if (!acceptEdit(text, caret)) {
        text = m_accepted;
        caret = m_acceptedCaret;
    }
    m_accepted = text;
    if (text != this->text())
        setText(text);
    setCursorPosition(caret);
    m_acceptedCaret = caret;
}
