#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A drop-down list whose items each carry a value text beside their caption: the caption is
// what the user sees, the value is what the program reads (a field name, a condition code).
// Captions and values are kept in parallel, item i of Items() belongs to item i of Values().
// Only the pure drop-down-list style is offered: there is no typed text, so an item is
// either selected or not (ItemIndex -1).
class TqeComboBoxValue : public QComboBox {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TqeComboBoxValue(QWidget* owner);
    ~TqeComboBoxValue() override;

    // Appends an item; the caption may be empty.
    void AddItemValue(const QString& caption, const QString& value);
    // Removes every item from both lists; no item is selected afterwards.
    void Clear();

    QStringList Items() const;
    QStringList Values() const;

    int ItemIndex() const;
    // -1 or an index out of range selects none.
    void SetItemIndex(int index);

    // The value of the selected item; empty when none is selected.
    QString Value() const;
    // Selects the first item carrying exactly that value, or none when no item does.
    void SetValue(const QString& value);

    // Number of items the open list shows before it scrolls.
    int DropDownCount() const;
    void SetDropDownCount(int count);

    // Raised with this box as sender when the user changes the selection (mouse, keys, wheel);
    // never by the setters above. What the handler throws goes to the application's error display.
    const TNotifyEvent& OnChange() const;
    void SetOnChange(TNotifyEvent handler);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};
