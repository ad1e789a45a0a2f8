/*
 * Marks a picture label as a graphic control when it is built.
 */
#include "ui/TImage.h"

TImage::TImage(QWidget* parent, const QString& name) : TControlOf<QLabel>(parent, name)
{
    markGraphicControl(this);
}
