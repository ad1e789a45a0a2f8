/*
 * Copies the properties held by the button's link onto the Qt widget and turns Qt's clicked signal
 * into Click. TBitBtn extends apply with its glyph, so a change of glyph refreshes the caption and
 * state too.
 */
#include "ui/TButton.h"

#include "core/HandlerErrors.h"
#include "ui/TForm.h"

#include <algorithm>

TButton::TButton(QWidget* parent, const QString& name)
    : TActionControlOf<QPushButton>(parent, name, [this] { apply(); })
{
    // Enter goes to the form, which gives it to the focused or the default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { runHandler([this] { Click(); }); });
}

void TButton::Click()
{
    // The result is set before the handler runs, so the handler can still change it. A button left
    // at mrNone resets the form's result to mrNone.
    if (TForm* form = GetParentForm(this))
        form->SetModalResult(m_modalResult);
    runClick(this);
}

void TButton::apply()
{
    const ActionProperties& properties = link().properties();
    setText(properties.caption);
    setToolTip(properties.hint);
    setEnabled(properties.enabled);
    setVisible(properties.visible);
}

TBitBtn::TBitBtn(QWidget* parent, const QString& name) : TButton(parent, name) {}

void TBitBtn::SetGlyph(const QPixmap& glyph, int numGlyphs)
{
    m_glyph = glyph;
    // A 32x16 strip counts as two images; 48x16 gives three, which the clamp cuts to two.
    const int squares = glyph.height() > 0 ? glyph.width() / glyph.height() : 1;
    m_numGlyphs = std::clamp(numGlyphs > 0 ? numGlyphs : squares, 1, 2);
    apply();
}

void TBitBtn::apply()
{
    TButton::apply();
    if (m_glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int width = m_glyph.width() / m_numGlyphs;
    QIcon icon(m_glyph.copy(0, 0, width, m_glyph.height()));
    if (m_numGlyphs > 1)
        icon.addPixmap(m_glyph.copy(width, 0, width, m_glyph.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, m_glyph.height()));
}
