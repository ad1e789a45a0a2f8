#pragma once

#include "ui/TControl.h"

#include <QFrame>

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

// A sunken line or box drawn on its parent.
class TBevel : public TControlOf<QFrame> {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent, const QString& name = {});

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape);

private:
    TBevelShape m_shape = bsBox;
};
