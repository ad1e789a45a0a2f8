/*
 * Shows plain text and, while AutoSize is on, refits the bounds to the size hint after a change of
 * caption, wrapping, font or AutoSize itself, keeping the top left corner in place.
 */
#include "ui/TLabel.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent, const QString& name) : TControlOf<QLabel>(parent, name)
{
    markGraphicControl(this);
    setTextFormat(Qt::PlainText);
    fitText();
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    fitText();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitText();
}

void TLabel::SetWordWrap(bool wrap)
{
    setWordWrap(wrap);
    fitText();
}

void TLabel::changeEvent(QEvent* event)
{
    // The base class goes first so that the size hint already reflects the new font.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void TLabel::fitText()
{
    if (m_autoSize)
        SetBounds(Left(), Top(), sizeHint().width(), sizeHint().height());
}
