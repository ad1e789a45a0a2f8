/*
 * Runs a window over QDialog: its lifetime, size, border, modal result and keys. A requested outer
 * size is kept and turned into a client size by one fitting routine, called again from the show
 * and move events because the frame can change under it. Modal results meet in done(), whether
 * they come from accept, reject or a queued close. Window messages, OnShow and button clicks run
 * through runHandler.
 */
#include "ui/TForm.h"

#include "core/HandlerErrors.h"
#include "ui/AlignLayout.h"
#include "ui/ModalHook.h"
#include "ui/TButton.h"
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <utility>

namespace {
QWidget* asWidget(QObject* object)
{
    return object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}

// The forms the application object owns. Its destructor takes the windows down before its
// children would go, and widgets cannot be destroyed after that; the post routines run first.
QList<QPointer<TForm>>& applicationForms()
{
    static QList<QPointer<TForm>> forms;
    return forms;
}

// The list is emptied before the first delete, so the loop walks its own copy. A form that another
// form's destruction took along reads as null there, and deleting null does nothing.
void freeApplicationForms()
{
    for (const QPointer<TForm>& form : std::exchange(applicationForms(), {}))
        delete form.data();
}

void freeWithApplication(TForm* form)
{
    QList<QPointer<TForm>>& forms = applicationForms();
    forms.removeAll(nullptr);
    forms.append(form);
    // Once for each application object: its end runs the routines and forgets them.
    qRemovePostRoutine(freeApplicationForms);
    qAddPostRoutine(freeApplicationForms);
}
} // namespace

// Only a widget owner becomes the Qt parent. With this as the connection's context, the connection
// goes when the form dies before its owner.
TForm::TForm(QObject* owner, const QString& name) : TControlOf<QDialog>(asWidget(owner), name), m_owner(owner)
{
    if (owner && owner == QCoreApplication::instance())
        freeWithApplication(this);
    else if (owner && !owner->isWidgetType())
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    WindowShortcuts::of(this);
    applyBorderStyle();
}

void TForm::SetClientSize(int width, int height)
{
    // Forgetting the outer extents keeps a later show or move from fitting the window back to
    // them.
    m_outerWidth.reset();
    m_outerHeight.reset();
    resizeClient({width, height});
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    if (!isWindow()) {
        TControlOf<QDialog>::SetBounds(left, top, width, height);
        return;
    }
    move(left, top);
    setOuterSize(width, height);
}

void TForm::setOuterSize(std::optional<int> width, std::optional<int> height)
{
    if (!isWindow()) {
        TControlOf<QDialog>::SetBounds(Left(), Top(), width.value_or(this->width()),
                                       height.value_or(this->height()));
        return;
    }
    m_outerWidth = width;
    m_outerHeight = height;
    fitOuterSize();
}

// Before the window exists the frame counts as zero, so an outer width of 400 first gives a client
// width of 400; once a frame 16 wide appears, the next call makes it 384. An extent without a
// value keeps its client size. Resizing only on a difference lets the repeated calls settle.
void TForm::fitOuterSize()
{
    if (!isWindow() || (!m_outerWidth && !m_outerHeight))
        return;
    const QSize frame = frameGeometry().size() - size();
    const QSize client(m_outerWidth ? *m_outerWidth - frame.width() : width(),
                       m_outerHeight ? *m_outerHeight - frame.height() : height());
    if (client != size())
        resizeClient(client);
}

void TForm::resizeClient(QSize size)
{
    // An outer size smaller than the frame gives a negative client size, which becomes 0 here.
    size = size.expandedTo({0, 0});
    if (m_borderStyle == bsDialog)
        setFixedSize(size);
    else
        resize(size);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed now.
    if (TAlignLayout* layout = TAlignLayout::of(this))
        layout->realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    applyBorderStyle();
    if (style == bsDialog) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::applyBorderStyle()
{
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (m_borderStyle) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case bsSingle:
    case bsSizeable:
        flags |= Qt::WindowMinMaxButtonsHint;
        break;
    }
    // Read first, because setWindowFlags hides the window.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

QList<TActionList*> TForm::ActionLists() const
{
    return WindowShortcuts::of(const_cast<TForm*>(this))->actionLists();
}

void TForm::MoveActionListToFront(TActionList* list)
{
    WindowShortcuts::of(this)->moveToFront(list);
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    // Restores the previous value also when execModal throws.
    const QScopedValueRollback modal(m_showingModal, true);
    m_modalResult = execModal(*this);
    return m_modalResult;
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (m_showingModal && result != mrNone)
        QMetaObject::invokeMethod(this, &TForm::closeForModalResult, Qt::QueuedConnection);
}

void TForm::closeForModalResult()
{
    // Checked again since the call was queued: after mrOk and then mrNone in one handler nothing
    // closes. After mrOk and then mrCancel two calls are queued; the first closes with mrCancel,
    // the second finds the form hidden.
    if (m_showingModal && m_modalResult != mrNone && isVisible())
        done(m_modalResult);
}

void TForm::done(int result)
{
    // Stored before QDialog::done, so whatever that call signals already sees the result.
    m_modalResult = result;
    QDialog::done(result);
}

void TForm::SetMessageHandler(std::uint32_t Msg, TMessageHandler handler)
{
    if (handler)
        m_messageHandlers.insert(Msg, std::move(handler));
    else
        m_messageHandlers.remove(Msg);
}

bool TForm::event(QEvent* event)
{
    if (event->type() != TMessageEvent::eventType())
        return TControlOf<QDialog>::event(event);
    const TMessage& message = static_cast<const TMessageEvent*>(event)->message();
    // A copy: the handler may replace or remove itself.
    const TMessageHandler handler = m_messageHandlers.value(message.Msg);
    if (handler)
        runHandler([&] { handler(message); });
    // A message without a handler is consumed too.
    return true;
}

void TForm::showEvent(QShowEvent* event)
{
    // The window exists by now, and with it the frame the platform draws around it.
    fitOuterSize();
    TControlOf<QDialog>::showEvent(event);
    // The system's own show events (the window back from the taskbar) are no showing.
    if (OnShow && !event->spontaneous())
        runHandler([this] {
            // A copy, so a handler that reassigns OnShow does not destroy the function it is
            // running in.
            const TNotifyEvent handler = OnShow;
            handler(this);
        });
}

void TForm::moveEvent(QMoveEvent* event)
{
    // A window manager that frames the window after it was mapped moves it as it does.
    fitOuterSize();
    TControlOf<QDialog>::moveEvent(event);
}

// For Enter a focused button wins over the Default one; for Esc focus does not count. Comparing
// window() leaves out buttons of child windows, and a form put inside another window finds none,
// so the key passes on to its parent.
TButton* TForm::dialogButton(bool cancel) const
{
    if (!cancel) {
        if (auto* focused = qobject_cast<TButton*>(QApplication::focusWidget());
            focused && focused->window() == this)
            return focused;
    }
    for (TButton* button : findChildren<TButton*>()) {
        if (button->window() == this && button->isVisible() && button->isEnabled() &&
            (cancel ? button->Cancel() : button->Default()))
            return button;
    }
    return nullptr;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // The numeric pad's Enter carries the keypad modifier, which must not count; Shift+Enter is
    // not plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool escape = plain && event->key() == Qt::Key_Escape;
    const bool enter = plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (!escape && !enter) {
        // Goes past QDialog's own key handling, which could reject the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    if (TButton* button = dialogButton(escape)) {
        runHandler([button] { button->Click(); });
        event->accept();
        return;
    }
    event->ignore();
}

TForm* GetParentForm(const QWidget* control)
{
    // Starts at the control itself, so a form is its own parent form.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (auto* form = qobject_cast<TForm*>(const_cast<QWidget*>(widget)))
            return form;
    }
    return nullptr;
}
