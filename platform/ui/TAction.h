#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class ActionLink;
class TActionList;

// An event handler of the platform: the sender is the component that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// What a bound control takes from its action.
struct ActionProperties {
    QString caption;
    QString hint;
    int imageIndex = -1;
    QKeySequence shortCut;
    bool enabled = true;
    bool visible = true;
    bool checked = false;

    friend bool operator==(const ActionProperties&, const ActionProperties&) = default;
};

// An action of an action list: caption, hint, image index (into the list's images), shortcut,
// enabled, visible and checked state, a tag, and the execute and update handlers. Enabled and
// visible are independent, as on the platform: a hidden action can still be enabled and run by
// its shortcut. The QAction underneath mirrors caption, hint, shortcut and state for Qt's own
// widgets. The shortcut is resolved by the window the action is in (see WindowShortcuts.h); the
// QAction holds it for the focused widget only, so equal shortcuts in several frames never clash
// in Qt's shortcut map.
//
// Handlers run through Execute and Update and may throw; the platform's event entry points
// (bound controls, menus, shortcuts, idle updates) route what they throw to the handler error
// display. The action is owned by its list.
class TAction : public QAction {
    Q_OBJECT
public:
    TAction(TActionList* list, const QString& name);
    ~TAction() override;

    TActionList* ActionList() const;

    QString Caption() const { return m_properties.caption; }
    void SetCaption(const QString& value);
    QString Hint() const { return m_properties.hint; }
    // An explicit hint ends HintFollowsCaption.
    void SetHint(const QString& value);
    // While on, the hint is the caption, also after later captions; switching it on takes the
    // current caption as hint. Off at start.
    bool HintFollowsCaption() const { return m_hintFollowsCaption; }
    void SetHintFollowsCaption(bool follows);
    int ImageIndex() const { return m_properties.imageIndex; }
    void SetImageIndex(int value) { change(&ActionProperties::imageIndex, value); }
    QKeySequence ShortCut() const { return m_properties.shortCut; }
    void SetShortCut(const QKeySequence& value) { change(&ActionProperties::shortCut, value); }
    bool Enabled() const { return m_properties.enabled; }
    void SetEnabled(bool value) { change(&ActionProperties::enabled, value); }
    bool Visible() const { return m_properties.visible; }
    void SetVisible(bool value) { change(&ActionProperties::visible, value); }
    bool Checked() const { return m_properties.checked; }
    void SetChecked(bool value) { change(&ActionProperties::checked, value); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    const ActionProperties& Properties() const { return m_properties; }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Runs the update handler, then the execute handler when the action is enabled and has one.
    // True when the execute handler ran.
    bool Execute();
    // Runs the update handler; false when there is none.
    bool Update();

    // Whether the action is worth updating when the application goes idle: its owner is on
    // screen, or a control bound to it is.
    bool IsInUse() const;

Q_SIGNALS:
    // Any of the Properties() changed.
    void PropertiesChanged();

private:
    friend class ActionLink;
    void setProperties(const ActionProperties& properties);
    template <class T, class V> void change(T ActionProperties::*member, const V& value)
    {
        ActionProperties changed = m_properties;
        changed.*member = value;
        setProperties(changed);
    }

    ActionProperties m_properties;
    bool m_hintFollowsCaption = false;
    int m_tag = 0;
    QList<ActionLink*> m_links;
};
