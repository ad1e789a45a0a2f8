#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

// The account-set selector. It asks the host which account sets of its BookType the logged-in
// operator may see (business method "qeHost_BookList") and offers them, as code and name, in a
// drop-down list; with ShowEditButton an edit button beside it opens a chooser with a search box.
//
// The list is fetched on first use (showing the control, or reading or setting the selection)
// and again by reload(); a change of BookType or EntryID refetches on next use. After a fetch the
// selection is the previous one where those sets still exist, else the first set.
// With MultiSelect the chooser takes several sets: SelectedID then joins their ids with ",",
// and Grant holds the rights common to all of them.
//
// OnChange runs whenever the selection changes after the first fetch: by the operator, by
// SelectByID or by a reload that loses the selected set. A failed fetch leaves the list empty;
// loadError() then says why and the control shows it.
//
// The control is never lower than its text needs; a caption too long for its width is elided,
// the tooltip holding it whole. The mouse wheel changes the selection only while the control has
// the keyboard focus.
class TqeComboBook : public QWidget {
    Q_OBJECT

public:
    explicit TqeComboBook(QWidget* parent = nullptr);
    ~TqeComboBook() override;

    // --- Design settings.
    const QString& BookType() const;
    void SetBookType(const QString& bookType);
    int EntryID() const; // the host entry whose rights apply; sent with the list request
    void SetEntryID(int entryId);
    bool ShowEditButton() const;
    void SetShowEditButton(bool show);
    bool MultiSelect() const;
    void SetMultiSelect(bool multi);
    int ItemHeight() const; // height in pixels of a row of the drop-down list
    void SetItemHeight(int height);

    std::function<void(QObject* sender)> OnChange;

    // --- The selection.
    QString SelectedID(); // empty when no set is selected
    // The selected sets as the control shows them ("code_name", joined by ", "); empty when none.
    QString SelectedCaption();
    int Grant(); // right bits on the selection (1 change, 4 verify, 8 reject); 0 when none
    // Selects the set with that id (ids joined by "," with MultiSelect). Ids the operator may not
    // see are ignored; when none is left, nothing changes and the result is false.
    bool SelectByID(const QString& id);

    // Fetches the list again now. False when the fetch failed.
    bool reload();
    const QString& loadError() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitHeightToText();
    void settingsChanged();
    void ensureLoaded();
    void select(const QStringList& ids);
    void choose();

    struct Private;
    std::unique_ptr<Private> const d;
};
