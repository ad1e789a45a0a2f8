#pragma once

#include "ui/TControl.h"

#include <QLabel>

// A text drawn on its parent, shown as plain text (never as markup). With AutoSize, on by
// default, its size follows the text and the font.
class TLabel : public TControlOf<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent, const QString& name = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    // A transparent label lets its parent show through; otherwise it fills its Color.
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool wrap);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitText();

    bool m_autoSize = true;
};
