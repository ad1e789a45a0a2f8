/*
 * Lets the operator search a list of account sets and choose one or several. The constructor fills
 * the list, marks the sets chosen before and connects the search box to the filter. Filtering only
 * hides rows and keeps the current row on a visible one where it can; no row is removed. After the
 * dialog is accepted, the caller collects the result from the rows that are both selected and
 * visible.
 */
#include "qefaLib/BookChooserDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int IdRole = Qt::UserRole;
}

BookChooserDialog::BookChooserDialog(QWidget* parent, const std::vector<AccountBook>& books, bool multiSelect,
                                     const QStringList& selectedIds)
    : QDialog(parent)
{
    setObjectName(u"qeBookChooser"_s);
    setWindowTitle(u"选择账套"_s);
    resize(420, 360);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(u"edtFilter"_s);
    m_filter->setPlaceholderText(u"输入代码或名称查找"_s);
    m_filter->setClearButtonEnabled(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"tvBooks"_s);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({u"代码"_s, u"名称"_s});
    m_list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    for (const AccountBook& book : books) {
        auto* item = new QTreeWidgetItem(m_list, {book.code, book.name});
        // The id has no column of its own; it travels with the row under IdRole, where chosenIds
        // finds it.
        item->setData(0, IdRole, book.id);
        item->setSelected(selectedIds.contains(book.id));
        // The first preselected set becomes the current one. NoUpdate moves only the current row;
        // without it, this call would change the selection being built up by the loop.
        if (m_list->currentItem() == nullptr && item->isSelected())
            m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    if (m_list->currentItem() != nullptr)
        m_list->scrollToItem(m_list->currentItem());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(u"bbOkCancel"_s);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, &BookChooserDialog::applyFilter);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The operator can type a search at once, without clicking first.
    m_filter->setFocus();
}

void BookChooserDialog::applyFilter(const QString& text)
{
    // Blanks alone leave an empty needle, which each text contains, so all sets show again.
    const QString needle = text.trimmed();
    QTreeWidgetItem* firstVisible = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const bool matches = item->text(0).contains(needle, Qt::CaseInsensitive) ||
                             item->text(1).contains(needle, Qt::CaseInsensitive);
        item->setHidden(!matches);
        if (matches && firstVisible == nullptr)
            firstVisible = item;
    }
    // Keep a visible set current, so that Enter takes what the operator sees.
    QTreeWidgetItem* current = m_list->currentItem();
    // Unlike the call in the constructor, this one also selects the row. When nothing matches, the
    // current row stays where it is, hidden.
    if ((current == nullptr || current->isHidden()) && firstVisible != nullptr)
        m_list->setCurrentItem(firstVisible);
}

QStringList BookChooserDialog::chosenIds() const
{
    QStringList ids;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // Hiding a row does not deselect it, so visibility is tested too: with three sets selected
        // and one hidden by the search, two ids come back. The result is empty when no selected
        // set is visible.
        if (item->isSelected() && !item->isHidden())
            ids.append(item->data(0, IdRole).toString());
    }
    return ids;
}
