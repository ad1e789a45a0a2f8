/*
 * A combo box that shortens a label too long for its field with an ellipsis, and that reacts to
 * the mouse wheel only while it has the focus.
 */
#include "qefaLib/BookListBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

BookListBox::BookListBox(QWidget* parent) : QComboBox(parent)
{
    // QComboBox by default also takes the focus from the wheel, which would defeat the focus test
    // in wheelEvent.
    setFocusPolicy(Qt::StrongFocus);
}

QString BookListBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = currentIndex() < 0 ? placeholderText() : option.currentText;
    // The style tells how much width is left for text beside the arrow and frame.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(text, Qt::ElideRight, field.width());
}

void BookListBox::paintEvent(QPaintEvent*)
{
    // As QComboBox paints itself, with the label elided instead of cut off.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected the label is the placeholder, so it takes the placeholder colour.
    if (currentIndex() < 0)
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void BookListBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore(); // the window under the list scrolls instead
        return;
    }
    QComboBox::wheelEvent(event);
}
