#pragma once

#include "ui/ModalResult.h"
#include "ui/TActionControl.h"

#include <QPushButton>

// A push button: caption, hint, enabled and visible of its own or from a bound action, a modal
// result it gives its form when clicked, and the Default (Enter) and Cancel (Esc) roles the form
// honours. Visibility and state go through the button's own setters (SetVisible, SetEnabled),
// so that they agree with a bound action.
class TButton : public TActionControlOf<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent, const QString& name = {});

    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefault) { setDefault(isDefault); }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }

    // Carries out a click: gives the form the button's modal result, then runs the click
    // handler when there is one, otherwise the action. Handler errors propagate.
    void Click();

protected:
    // Builds the icon shown on the button; the bitmap button adds its glyph.
    virtual void apply();

private:
    int m_modalResult = mrNone;
    bool m_cancel = false;
};

// A button with a glyph: one image, or a strip of up to two images side by side (normal and
// disabled), as stored layouts keep them.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent, const QString& name = {});

    QPixmap Glyph() const { return m_glyph; }
    // numGlyphs 0 counts the square images in the strip.
    void SetGlyph(const QPixmap& glyph, int numGlyphs = 0);
    int NumGlyphs() const { return m_numGlyphs; }

protected:
    void apply() override;

private:
    QPixmap m_glyph;
    int m_numGlyphs = 1;
};
