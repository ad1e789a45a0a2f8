/*
 * Draws a framed container with a centred caption, mapping the bevel to a Qt frame style.
 */
#include "ui/TPanel.h"

#include "ui/AlignLayout.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent, const QString& name) : TControlOf<QFrame>(parent, name)
{
    // The member's default value alone sets no frame style.
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    switch (bevel) {
    case bvNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    // The bevel's width affects the room left for children, so an existing layout places them
    // again.
    if (TAlignLayout* layout = TAlignLayout::of(this))
        layout->realign();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    // Painted after the frame, inside its contents rectangle.
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}
