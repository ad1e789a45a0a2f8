#pragma once

#include "ui/TControl.h"

#include <QLabel>
#include <QPixmap>

// A picture drawn on its parent; with Stretch it fills the control's bounds.
class TImage : public TControlOf<QLabel> {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent, const QString& name = {});

    QPixmap Picture() const { return pixmap(); }
    bool HasPicture() const { return !pixmap().isNull(); }
    void SetPicture(const QPixmap& picture) { setPixmap(picture); }
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool stretch) { setScaledContents(stretch); }
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }
};
