#pragma once

#include "ui/TAction.h"

#include <QObject>
#include <QString>

class QLineEdit;
class TForm;
class TqeComboBoxValue;

// A find window built in code, for one search: the text to find (FFindEdit, at most 255
// characters), where to search (FFieldBox, one entry per field: the caption shown, the field's
// name as its value), a find button that raises OnFind with the dialog as sender while the
// window stays open, and a cancel button. Enter presses the find button; Esc, the cancel button
// and the window's close box close the window.
//
// The window takes the font of the application's main form when there is one, and is laid out
// in units of that font: with X the mean width of the 52 letters A-Z a-z and Y their height,
// h(n) = n·X/4 and v(n) = n·Y/8, rounded to the nearest pixel. It is skinned like the host's
// windows when the skinning library is there.
//
// The dialog owns the window and all its controls; destroying the dialog destroys them.
class TqeFindDialog : public QObject {
    Q_OBJECT
public:
    explicit TqeFindDialog(QObject* AOwner);
    ~TqeFindDialog() override;

    // Appends a search-scope entry.
    void AddField(const QString& FieldName, const QString& Caption);
    void SetFindText(const QString& Text);
    // Selects the entry of that field. When no entry carries the name, the first entry is
    // selected and the find text emptied (a text meant for another field would mislead).
    void SelectField(const QString& FieldName);
    // Shows the window modally (through the platform's modal hook, ui/ModalHook.h) and returns
    // when it closes.
    void Execute();
    // The find text without the blanks and control characters at either end.
    QString FindText() const;
    // The field of the selected search-scope entry; empty when there is none.
    QString FieldName() const;
    // Run by every press of the find button, with the dialog as sender.
    void SetOnFind(TNotifyEvent handler) { m_OnFind = std::move(handler); }

    // The find window, to place or inspect it.
    TForm* Window() const { return FForm; }

private:
    void findClick();

    TForm* FForm;
    TqeComboBoxValue* FFieldBox;
    QLineEdit* FFindEdit;
    TNotifyEvent m_OnFind;
};
