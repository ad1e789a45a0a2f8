#pragma once

#include "ui/TActionControl.h"
#include "ui/TImageList.h"

#include <QFrame>
#include <QPointer>
#include <QToolButton>

class ChildOrder;
class TToolButton;

enum TEdgeBorder { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };

// A bar that places its children left to right in child order: tool buttons at the bar's
// button size (separators at their own width), other controls at their own size; hidden ones
// take no room. With AutoSize the bar's height follows its tallest child. Edge borders draw
// etched lines along the chosen sides. The image list is shared, not owned.
class TToolBar : public TControlOf<QFrame> {
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent, const QString& name = {});

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    bool ShowCaptions() const { return m_showCaptions; }
    void SetShowCaptions(bool show);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    int ButtonWidth() const { return m_buttonSize.width(); }
    int ButtonHeight() const { return m_buttonSize.height(); }
    void SetButtonWidth(int width);
    void SetButtonHeight(int height);
    int EdgeBorders() const { return m_edgeBorders; }
    void SetEdgeBorders(int edges);

    int ButtonCount() const { return int(buttons().size()); }
    TToolButton* Buttons(int index) const { return buttons().value(index); }

    // Places the children now.
    void Realign();

Q_SIGNALS:
    // Images, captions or flatness changed: the buttons redraw themselves.
    void AppearanceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TToolButton*> buttons() const;
    QMargins edgeMargins() const;

    ChildOrder* m_order;
    QPointer<TImageList> m_images;
    QSize m_buttonSize{23, 22};
    int m_edgeBorders = ebTop;
    bool m_showCaptions = false;
    bool m_flat = false;
    bool m_autoSize = false;
    bool m_arranging = false;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

// A button of a tool bar: caption, hint, image (from the bar's images), enabled, visible and
// checked of its own or from a bound action; clicking runs its click handler, otherwise the
// action. A separator is an empty gap. The bar owns its buttons.
class TToolButton : public TActionControlOf<QToolButton> {
    Q_OBJECT
public:
    explicit TToolButton(TToolBar* toolBar, const QString& name = {});

    TToolBar* ToolBar() const { return qobject_cast<TToolBar*>(parentWidget()); }
    TToolButtonStyle Style() const { return m_style; }
    void SetStyle(TToolButtonStyle style);
    bool IsSeparator() const { return m_style == tbsSeparator; }

    // Carries out a click: the click handler when there is one, otherwise the action. Nothing
    // happens for a separator. Handler errors propagate.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    TToolButtonStyle m_style = tbsButton;
};
