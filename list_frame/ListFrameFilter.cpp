// Filtering the list: the find action asks for conditions and removes the loaded rows that fail
// them from the dataset; the next reload brings them back.
#include "Qewaitform.h"
#include "data/DataSetScopes.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "dialogs/BaseListFrame_Select.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/FilterConditions.h"
#include "ui/ModalResult.h"

#include <QSet>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Shows the host's wait window for a scope and closes it when the scope ends, also after an error.
class WaitFormScope {
public:
    explicit WaitFormScope(const QString& text) { ShowWaitForm(text); }
    ~WaitFormScope() { CloseWaitForm(); }
    WaitFormScope(const WaitFormScope&) = delete;
    WaitFormScope& operator=(const WaitFormScope&) = delete;
};

// Check-box columns and columns of fields the dataset lacks cannot be filtered on.
bool isOffered(const TColumnEh& column, const TDataSet& dataSet)
{
    return column.Visible() && !column.Checkboxes() && dataSet.FindField(column.FieldName()) != nullptr;
}

// A column with a pick list filters on the texts it shows, so its numbers count as texts.
QString filterFieldType(const TColumnEh& column, const TField& field)
{
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftLargeint:
    case ftBCD:
    case ftFMTBcd:
        return column.PickList().isEmpty() ? u"number"_s : u"string"_s;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return u"date"_s;
    default:
        return u"string"_s;
    }
}

std::optional<Decimal> numberOf(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Null:
        return std::nullopt;
    case Variant::Type::Double:
        return Decimal::fromDouble(value.toDouble());
    default:
        return value.toDecimal();
    }
}

// One condition row of the dialog, ready to test the dataset's active record with.
class ConditionTest {
public:
    ConditionTest(const TSelectForm::RowCondition& condition, const TDBGridEh& grid, int columnIndex,
                  const TField& field)
        : m_field(field), m_code(conditionCode(condition.code))
    {
        const TColumnEh& column = *grid.Columns()[columnIndex];
        if (!column.PickList().isEmpty()) {
            m_kind = Kind::PickListKeys;
            const QString keys =
                TBaseListFrame::MatchPickListKeys(grid, columnIndex, condition.text, condition.code);
            for (const QString& key : keys.split(u';', Qt::SkipEmptyParts))
                m_keys.insert(key);
        } else if (condition.type == u"string") {
            m_kind = Kind::Text;
            m_value = condition.text;
        } else if (condition.type == u"number") {
            m_kind = Kind::Number;
            m_number = condition.number;
        } else {
            m_kind = Kind::Date;
            m_value = condition.shown;
        }
    }

    bool passes() const
    {
        switch (m_kind) {
        case Kind::Text:
            return MatchCondition(m_value, m_field.AsString(), m_code, false, m_locale);
        case Kind::Date:
            return MatchCondition(m_value, m_field.AsString(), m_code, true, m_locale);
        case Kind::Number:
            return MatchNumber(m_number, numberOf(m_field.Value()), m_code);
        case Kind::PickListKeys:
            return m_keys.contains(m_field.AsString());
        }
        return true;
    }

private:
    enum class Kind { Text, Date, Number, PickListKeys };

    const TField& m_field;
    int m_code;
    Kind m_kind = Kind::Text;
    QString m_value;
    Decimal m_number;
    QSet<QString> m_keys;
    QLocale m_locale;
};

bool passesAll(const std::vector<ConditionTest>& tests)
{
    for (const ConditionTest& test : tests) {
        if (!test.passes())
            return false;
    }
    return true;
}

// The numbers of the records that fail, in order, read without moving the cursor.
std::vector<int> failingRecords(TDataSet& dataSet, const std::vector<ConditionTest>& tests)
{
    std::vector<int> failing;
    const int count = dataSet.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const ActiveRecordScope record(dataSet, recNo);
        if (!passesAll(tests))
            failing.push_back(recNo);
    }
    return failing;
}

// Deletes every record that fails, from the last one back, and ends on the first record left.
void removeFailingRecords(TDataSet& dataSet, const std::vector<ConditionTest>& tests)
{
    const WaitFormScope waitForm(u"正在努力为您筛选数据，请稍候..."_s);
    {
        const DisableControlsScope suspended(&dataSet);
        dataSet.First(); // settles an edit in progress, as any move does
        const std::vector<int> failing = failingRecords(dataSet, tests);
        // Deleting from the back leaves the numbers of the records before it as they were.
        for (auto recNo = failing.rbegin(); recNo != failing.rend(); ++recNo) {
            dataSet.SetRecNo(*recNo);
            dataSet.Delete();
        }
        dataSet.First();
    }
    ShowWaitForm(u"筛选数据成功"_s);
}

} // namespace

QString TBaseListFrame::MatchPickListKeys(const TDBGridEh& grid, int columnIndex, const QString& A,
                                          const QString& code)
{
    const TColumnEh* column = grid.Columns()[columnIndex];
    return column ? ::MatchPickListKeys(column->PickList(), column->KeyList(), A, code) : QString();
}

void TBaseListFrame::acFindExecute(QObject*)
{
    TDataSet* dataSet = dsData->DataSet();
    const TDBGridColumnsEh& columns = DBGridEh1->Columns();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || columns.Count() == 0)
        return;

    const auto dialog = std::make_unique<TSelectForm>(nullptr);
    // The grid column each field item of the dialog stands for.
    std::vector<int> columnMap;
    for (int j = 0; j < columns.Count(); ++j) {
        const TColumnEh& column = *columns[j];
        if (!isOffered(column, *dataSet))
            continue;
        columnMap.push_back(j);
        dialog->AddField(column.Title().Caption(), column.FieldName(),
                         filterFieldType(column, *dataSet->FindField(column.FieldName())));
    }
    dialog->zd1Change(nullptr);
    if (dialog->ShowModal() != mrOk)
        return;

    std::vector<ConditionTest> tests;
    for (const TSelectForm::RowCondition& condition : dialog->Conditions()) {
        const int code = conditionCode(condition.code);
        // A row without a field, or at the blank choice, lets every record pass.
        if (condition.field < 0 || std::size_t(condition.field) >= columnMap.size() || code < 0 || code > 7)
            continue;
        const int columnIndex = columnMap[std::size_t(condition.field)];
        tests.emplace_back(condition, *DBGridEh1, columnIndex,
                           *dataSet->FindField(columns[columnIndex]->FieldName()));
    }
    removeFailingRecords(*dataSet, tests);
}
