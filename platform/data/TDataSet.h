#pragma once

#include "core/Variant.h"
#include "data/TField.h"
#include "data/TFieldDef.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringView>
#include <memory>
#include <utility>
#include <vector>

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A dataset: field objects over the rows of a source, a cursor on the visible rows, a filter,
// record editing and the notifications that data-aware controls (through TDataSource) follow.
// This class holds the behaviour; a dataset class supplies the rows through the source hooks
// below (TADODataSet over a Recordset). objectName is the component name; error texts start with it.
//
// Cursor. Records are numbered from 1 in the visible order (filter and sort applied). Opening
// moves to the first record. Bof is set by First and by a Prior that cannot move, Eof by Last and
// by a Next that cannot move; any other move clears both; an empty dataset has both set.
//
// Editing. Edit and Append buffer values in the record; Post writes them all or nothing, Cancel
// drops them. A Post that fails keeps the dataset in its edit state with the buffer intact.
// Moving the cursor, Locate, a new filter or a new sort post a modified record first and cancel
// an unmodified one. Close and a new source drop the buffer. A posted edit stays where it is in
// the visible order, even when it no longer passes the filter, until the filter is applied again;
// a posted Append is the last visible record.
//
// Filter. The source is filtered by Filter while Filtered is on, and not at all while it is off.
// Setting Filter while Filtered is on applies it at once, the same text again too (which brings
// edited rows in or out); a text that does not parse raises EFilterError and changes nothing.
// While Filtered is off the text is only stored: a bad text raises when Filtered is switched on.
//
// Notifications go to every data source of the dataset, on the calling thread, after the change.
// While controls are disabled (DisableControls, nested) or a record scope is active no data
// source hears anything; the outermost EnableControls sends "dataset changed" once, after
// "active changed" and "state changed" when those differ from the moment controls were disabled.
class TDataSet : public QObject {
    Q_OBJECT
public:
    ~TDataSet() override;

    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    void Open();  // EDatabaseError when there is nothing to open; no-op when open
    void Close(); // drops an edit in progress; no-op when closed

    // Fields: one per column that is not hidden. FieldDefs lists every column.
    const TFieldDefs& FieldDefs() const { return m_fieldDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int index) const;             // EDatabaseError outside 0..FieldCount-1
    TField* FieldByName(QStringView name) const; // EDatabaseError naming the field and the dataset
    TField* FindField(QStringView name) const;   // nullptr when absent; names ignore case

    // Cursor. On a closed dataset the readers answer empty (0, true); moves raise EDatabaseError.
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const;        // 0 without a current visible record (closed, empty, appending)
    void SetRecNo(int recNo); // EDatabaseError outside 1..RecordCount
    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }

    // Moves to the first visible record whose key fields (names joined by ";", hidden columns
    // included) hold the values: one value for one field, an array of as many values for several.
    // Texts match exactly unless loCaseInsensitive; loPartialKey matches texts that begin with the
    // value; a Null value matches NULL only. Answers false and stays when nothing matches.
    // EDatabaseError for an unknown field or a wrong count of values.
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options);

    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);

    TDataSetState State() const { return m_state; }
    void Edit();   // EDatabaseError when empty or read-only; no-op while editing
    void Append(); // a new record after the last; EDatabaseError when read-only
    void Post();   // EDatabaseError unless editing; conversion and range errors from the source
    void Cancel(); // no-op unless editing
    // Removes the current record; the cursor goes to the record that followed, or to the new
    // last one. Appending: cancels the new record instead. Editing: drops the buffer first.
    void Delete();

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

protected:
    explicit TDataSet(QObject* parent);

    // --- The source a dataset class supplies. Positions count from 1 in the visible order.
    // The columns to open on; raises EDatabaseError when there is nothing to open.
    virtual std::vector<FieldDef> openSource() = 0;
    virtual int sourceRecordCount() const = 0;
    virtual int sourcePosition() const = 0; // 0 when no row is current
    virtual void moveSource(int position) = 0;
    virtual Variant sourceValue(int position, int column) const = 0;
    // Both write all or nothing; appendSourceRow leaves the new row current and, on failure,
    // the cursor where it was.
    virtual void writeSourceValues(const std::vector<std::pair<int, Variant>>& values) = 0;
    virtual void appendSourceRow(const std::vector<std::pair<int, Variant>>& values) = 0;
    virtual void deleteSourceRow() = 0; // then current: the row that followed, or the last row
    virtual int findSourceRow(const std::vector<int>& columns, const std::vector<Variant>& values,
                              TLocateOptions options) const = 0; // first position, 0 when none
    // "" filters nothing; EFilterError leaves the previous filter. Moves to the first row.
    virtual void applySourceFilter(const QString& criteria) = 0;
    virtual bool sourceReadOnly() const = 0;

    // For dataset classes whose source changed: reopens on it (an open dataset stays open and
    // sends one "dataset changed"); closes when there is none.
    void reopen(bool hasSource);
    // Before a change that rebuilds the visible rows (a sort): settles an edit, raises when closed.
    void prepareViewChange();
    // After it: cursor flags as after First, and one "dataset changed".
    void viewChanged();
    [[noreturn]] void raiseError(const QString& message) const;

private:
    friend class TDataSource;
    friend class TField;
    friend class TFieldDefs;
    friend class ActiveRecordScope;

    enum class Notice {
        DataSetChanged,
        RecordChanged,
        RecordInserted,
        RecordDeleted,
        Scrolled,
        ActiveChanged,
        StateChanged
    };

    [[noreturn]] void raiseFieldNotFound(QStringView name) const;
    void checkActive() const;
    void checkBrowseMode();
    void openFields();
    void clearFields();
    void setState(TDataSetState state);
    void moveTo(int position);
    void setCursorFlags(bool bof, bool eof);
    void notify(Notice notice, int recNo = 0);

    // The active record's value of a column, and a write into the edit buffer.
    Variant activeValue(int column) const;
    void setActiveValue(int column, Variant value);

    void attachSource(TDataSource* source);
    void detachSource(TDataSource* source);

    TFieldDefs m_fieldDefs;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<std::pair<int, Variant>> m_editBuffer;
    std::vector<TDataSource*> m_sources;
    QString m_filter;
    TDataSetState m_state = dsInactive;
    TDataSetState m_stateAtDisable = dsInactive;
    int m_disableCount = 0;
    int m_scopeRecNo = 0; // a painter's active record, 0 when none
    bool m_filtered = false;
    bool m_bof = true;
    bool m_eof = true;
};
