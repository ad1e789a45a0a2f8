#pragma once

#include <QComboBox>

// The drop-down list of the account-set selector. Its text is elided to the width it has (the
// selector's tooltip carries the whole caption); the mouse wheel changes the selection only
// while the list has the keyboard focus, so that scrolling the window past it changes nothing,
// and the wheel never gives it the focus.
class BookListBox : public QComboBox {
    Q_OBJECT
public:
    explicit BookListBox(QWidget* parent = nullptr);

    // The text as drawn: the current caption, or the placeholder without one, elided to the
    // edit field.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
