/*
 * Draws a bevel by translating its shape into a sunken QFrame style. The constructor goes through
 * SetShape, so the stored shape and the frame style agree from the start.
 */
#include "ui/TBevel.h"

TBevel::TBevel(QWidget* parent, const QString& name) : TControlOf<QFrame>(parent, name)
{
    markGraphicControl(this);
    SetShape(bsBox);
}

void TBevel::SetShape(TBevelShape shape)
{
    m_shape = shape;
    switch (shape) {
    case bsBox:
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    case bsFrame:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bsTopLine:
    case bsBottomLine:
        setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case bsLeftLine:
    case bsRightLine:
        setFrameStyle(QFrame::VLine | QFrame::Sunken);
        break;
    }
}
