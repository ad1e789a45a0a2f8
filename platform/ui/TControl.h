#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class TPopupMenu;

// The edge a control is glued to inside its parent; the parent's TAlignLayout applies it.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// These functions work on any QWidget, so Qt's widgets and ours align, size and tab alike.

TAlign alignOf(const QWidget* control);
// Glues the control to an edge of its parent and realigns the parent at once. A parent without
// a layout gets a TAlignLayout; a parent with a layout of another kind keeps it, and the
// alignment is then only stored.
void setAlign(QWidget* control, TAlign align);

// Moves and sizes the control. An aligned control keeps only the extent its edge leaves to it
// (the height of a top control, the width of a left one); its parent realigns at once, and so
// does the control's own content.
void setBounds(QWidget* control, int left, int top, int width, int height);

// The control's own visibility, whether or not its parent is on screen (a child that was never
// hidden counts as visible).
bool isControlVisible(const QWidget* control);

// Windowed controls take part in tabbing; labels, images and bevels are drawn on their parent.
bool isWindowedControl(const QWidget* control);
void markGraphicControl(QWidget* control);

// Position among the windowed siblings in the tab order, 0 first. Setting a value moves the
// control there and renumbers the others; a value past the end puts it last.
int tabOrderOf(const QWidget* control);
void setTabOrder(QWidget* control, int order);

// Whether the control shows its hint as a tooltip. Unset, it follows its parent; unset all the
// way up means yes.
bool showHintOf(const QWidget* control);
void setShowHint(QWidget* control, bool show);

// The font of a stored layout: a face name and a height in pixels. A negative height counts the
// character alone, a positive one the whole cell; the faces used here have no internal leading,
// so both signs give the same pixel size.
QFont layoutFont(QFont base, const QString& name, int height);

// Background colour; an invalid colour goes back to the parent's.
void setControlColor(QWidget* control, const QColor& color);
void setFontColor(QWidget* control, const QColor& color);

// The popup menu opened on the control by a right click (or the menu key); none removes it.
// Defined with TPopupMenu.
void setPopupMenu(QWidget* control, TPopupMenu* menu);
TPopupMenu* popupMenuOf(const QWidget* control);

// The named control properties of the platform, mixed into each control class of ours. Controls
// are visible from construction on, as in stored layouts; windows wait to be shown.
template <class QtBase> class TControlOf : public QtBase {
public:
    explicit TControlOf(QWidget* parent, const QString& name) : QtBase(parent)
    {
        this->setObjectName(name);
        if (parent && !this->isWindow())
            this->setVisible(true);
    }

    TAlign Align() const { return alignOf(this); }
    void SetAlign(TAlign align) { setAlign(this, align); }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height) { setBounds(this, left, top, width, height); }

    bool Visible() const { return isControlVisible(this); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }

    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }
    bool ShowHint() const { return showHintOf(this); }
    void SetShowHint(bool show) { setShowHint(this, show); }

    int TabOrder() const { return tabOrderOf(this); }
    void SetTabOrder(int order) { setTabOrder(this, order); }
    bool CanFocus() const { return this->isVisible() && this->isEnabled(); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

    // Raises the control above its siblings, or lowers it below them.
    virtual void SetZOrder(bool topMost)
    {
        if (topMost)
            this->raise();
        else
            this->lower();
    }
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }

    void SetLayoutFont(const QString& name, int height)
    {
        this->setFont(layoutFont(this->font(), name, height));
    }
    void SetFontColor(const QColor& color) { setFontColor(this, color); }
    void SetFontBold(bool bold)
    {
        QFont font = this->font();
        font.setBold(bold);
        this->setFont(font);
    }
    QColor Color() const { return this->palette().color(this->backgroundRole()); }
    void SetColor(const QColor& color) { setControlColor(this, color); }

    TPopupMenu* PopupMenu() const { return popupMenuOf(this); }
    void SetPopupMenu(TPopupMenu* menu) { setPopupMenu(this, menu); }
};
