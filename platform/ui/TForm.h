#pragma once

#include "ui/ModalResult.h"
#include "ui/TAction.h"
#include "ui/TControl.h"
#include "ui/WindowMessages.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

class TActionList;
class TButton;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// A window: caption, client size, border style, the form's action lists in shortcut order, and
// modal showing with a modal result. Closing hides the window (it stays alive until its owner
// goes). A widget owner is the window's Qt parent; the application object frees the form as it
// ends, before it takes the widgets down; any other owner deletes the form when it is destroyed.
//
// Keys: a shortcut no control takes is resolved against the focused control's popup menus and
// then the form's action lists, the first list first (WindowShortcuts.h). Esc clicks the Cancel
// button and Enter the focused or the Default button; without such buttons they do nothing, so a
// main window never closes on Esc.
class TForm : public TControlOf<QDialog> {
    Q_OBJECT
public:
    explicit TForm(QObject* owner, const QString& name = {});

    QObject* Owner() const { return m_owner; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    // Sizes the window without placing it, so an unplaced window still opens centred.
    void SetClientSize(int width, int height);

    // A window's outer size and place: the frame is included where the platform draws one, and
    // the client area is what the frame leaves. The frame is known once the window exists; an
    // outer size given before then is kept and the client area fitted when the frame appears.
    // A form put inside another window has no frame of its own: these are its own bounds.
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }
    // Without placing the window, like SetClientSize; the other extent keeps its client size.
    void SetWidth(int width) { setOuterSize(width, m_outerHeight); }
    void SetHeight(int height) { setOuterSize(m_outerWidth, height); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetBounds(int left, int top, int width, int height);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    // A dialog border has no minimise and maximise buttons and a fixed size: the operator cannot
    // resize the window, the program still can (a dialog that grows with its rows).
    void SetBorderStyle(TFormBorderStyle style);

    // The form's action lists, the first consulted first for shortcut keys. Lists arrive as they
    // are found inside the window: those built with the form, then those of frames put into it.
    QList<TActionList*> ActionLists() const;
    // Puts a list of the form first.
    void MoveActionListToFront(TActionList* list);

    // Shows the form modally through execModal (ModalHook.h) and returns its modal result.
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    // While the form is shown modally, a result other than mrNone closes it once the handler
    // that set it has returned (so a handler may still take it back).
    void SetModalResult(int result);

    // Runs each time the program shows the form; not when the window comes back from being
    // minimised, which the system shows again on its own.
    TNotifyEvent OnShow;

    // The handler of the window messages of that number posted to the form (PostMessage); none
    // removes it. Errors of a handler go to the handler error display.
    void SetMessageHandler(std::uint32_t Msg, TMessageHandler handler);

    // Closes the window the form stands in: its own, or the host's window it was put into.
    void Close() { window()->close(); }

    void accept() override { done(mrOk); }
    void reject() override { done(mrCancel); }
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setOuterSize(std::optional<int> width, std::optional<int> height);
    void fitOuterSize();
    void resizeClient(QSize size);
    void applyBorderStyle();
    void closeForModalResult();
    TButton* dialogButton(bool cancel) const;

    QPointer<QObject> m_owner;
    QHash<std::uint32_t, TMessageHandler> m_messageHandlers;
    TFormBorderStyle m_borderStyle = bsSizeable;
    // The outer extents the program gave a window, until it sets the client size instead.
    std::optional<int> m_outerWidth;
    std::optional<int> m_outerHeight;
    int m_modalResult = mrNone;
    bool m_showingModal = false;
};

// The nearest form a control is in, also when that form is put inside a window of another kind;
// none when there is none.
TForm* GetParentForm(const QWidget* control);
