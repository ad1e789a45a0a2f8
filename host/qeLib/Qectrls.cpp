/*
 * A drop-down list that pairs each shown caption with a hidden value and calls its handler when
 * the user really picks another entry. The index-changed signal raises a flag, and the activated
 * signal, which Qt sends for user action only, takes the flag down and calls the handler if it was
 * up. The methods that change the list or its selection from code lower the flag afterwards, so
 * such changes are not reported as the user's.
 */
#include "Qectrls.h"

#include "core/HandlerErrors.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <utility>

namespace {
constexpr int valueRole = Qt::UserRole;
constexpr int defaultDropDownCount = 8;
} // namespace

struct TqeComboBoxValue::Private {
    TNotifyEvent onChange;
    // Qt reports every activation, also of the item that was already selected; OnChange is
    // only for a real change, so each user interaction starts by forgetting earlier changes.
    bool selectionChanged = false;
};

TqeComboBoxValue::TqeComboBoxValue(QWidget* owner) : QComboBox(owner), d(std::make_unique<Private>())
{
    setEditable(false);
    setMaxVisibleItems(defaultDropDownCount);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { d->selectionChanged = true; });
    connect(this, &QComboBox::activated, this, [this] {
        // The exchange stands first so that the flag drops even when no handler is set, and before
        // the handler runs and perhaps changes the selection itself.
        if (std::exchange(d->selectionChanged, false) && d->onChange)
            runHandler([this] { d->onChange(this); });
    });
}

TqeComboBoxValue::~TqeComboBoxValue() = default;

void TqeComboBoxValue::AddItemValue(const QString& caption, const QString& value)
{
    // Qt selects the first entry added to an empty list, which raises the flag.
    addItem(caption, value);
    d->selectionChanged = false;
}

void TqeComboBoxValue::Clear()
{
    clear();
    d->selectionChanged = false;
}

QStringList TqeComboBoxValue::Items() const
{
    QStringList captions;
    captions.reserve(count());
    for (int i = 0; i < count(); ++i)
        captions.append(itemText(i));
    return captions;
}

QStringList TqeComboBoxValue::Values() const
{
    QStringList values;
    values.reserve(count());
    for (int i = 0; i < count(); ++i)
        values.append(itemData(i, valueRole).toString());
    return values;
}

int TqeComboBoxValue::ItemIndex() const
{
    return currentIndex();
}

void TqeComboBoxValue::SetItemIndex(int index)
{
    // An index outside the list clears the selection: with 3 entries, 3 becomes -1.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    d->selectionChanged = false;
}

QString TqeComboBoxValue::Value() const
{
    const int index = currentIndex();
    return index < 0 ? QString() : itemData(index, valueRole).toString();
}

void TqeComboBoxValue::SetValue(const QString& value)
{
    // An unknown value gives -1 from findData and so clears the selection.
    SetItemIndex(findData(value, valueRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

int TqeComboBoxValue::DropDownCount() const
{
    return maxVisibleItems();
}

void TqeComboBoxValue::SetDropDownCount(int count)
{
    setMaxVisibleItems(count);
}

const TqeComboBoxValue::TNotifyEvent& TqeComboBoxValue::OnChange() const
{
    return d->onChange;
}

void TqeComboBoxValue::SetOnChange(TNotifyEvent handler)
{
    d->onChange = std::move(handler);
}

void TqeComboBoxValue::showPopup()
{
    d->selectionChanged = false;
    QComboBox::showPopup();
}

void TqeComboBoxValue::keyPressEvent(QKeyEvent* event)
{
    d->selectionChanged = false;
    QComboBox::keyPressEvent(event);
}

void TqeComboBoxValue::wheelEvent(QWheelEvent* event)
{
    d->selectionChanged = false;
    QComboBox::wheelEvent(event);
}
