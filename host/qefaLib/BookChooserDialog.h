#pragma once

#include "qefaLib/AccountBook.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QTreeWidget;

// The selector's chooser (objectName "qeBookChooser"): every offered account set with code and
// name, a search box ("edtFilter") that keeps the sets whose code or name contains its text
// (case ignored), the list ("tvBooks"), OK and Cancel. Double-click or Enter takes the current set.
class BookChooserDialog : public QDialog {
public:
    BookChooserDialog(QWidget* parent, const std::vector<AccountBook>& books, bool multiSelect,
                      const QStringList& selectedIds);

    // The ids of the selected sets that the search leaves visible, in list order.
    QStringList chosenIds() const;

private:
    void applyFilter(const QString& text);

    QLineEdit* m_filter;
    QTreeWidget* m_list;
};
