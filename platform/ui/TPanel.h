#pragma once

#include "ui/TControl.h"

#include <QFrame>

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container with an outer bevel and a caption drawn in its middle; children align inside
// the bevel.
class TPanel : public TControlOf<QFrame> {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent, const QString& name = {});

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    TBevelCut m_bevelOuter = bvRaised;
};
