// The item model of a dataset's fields, and the grid's model of its columns over it, on a real
// dataset: both checked by QAbstractItemModelTester through every kind of change, with the exact
// model signals each change gives.
#include "GridFixture.h"
#include "data/DataSetScopes.h"
#include "grid/GridDataModel.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>

using namespace gridfx;

namespace {

// The warnings the model tester reports while it lives.
class ModelTesterWarnings {
public:
    // Qt takes a plain function as message handler, so the collector and its list are static and
    // shared by the class. The list is cleared here, so each new object starts without the
    // messages of an earlier one.
    ModelTesterWarnings() : m_previous(qInstallMessageHandler(&collect)) { s_messages.clear(); }
    // Puts the earlier handler back, so messages after this scope go where they went before.
    ~ModelTesterWarnings() { qInstallMessageHandler(m_previous); }
    static QStringList messages() { return s_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Keeps warnings and worse. The earlier handler isn't called, so what is collected here
        // isn't printed; the category in front tells the tester's messages from others.
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages << QString::fromUtf8(context.category) + u": "_s + text;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

// The model's signals, in order: "reset", "inserted(7)", "removed(1)", "changed(2)".
class ModelLog {
public:
    // Turns the signals into short words in the order they arrive, so that a test can compare a
    // whole sequence as one string. Row and column signals record just their first index: a change
    // of several rows at once looks like a change of its first row.
    explicit ModelLog(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_log << u"reset"_s; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first) { m_log << u"inserted(%1)"_s.arg(first); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first) { m_log << u"removed(%1)"_s.arg(first); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& from) { m_log << u"changed(%1)"_s.arg(from.row()); });
        QObject::connect(&model, &QAbstractItemModel::columnsInserted, &m_context,
                         [this](const QModelIndex&, int first) { m_log << u"column+(%1)"_s.arg(first); });
        QObject::connect(&model, &QAbstractItemModel::columnsRemoved, &m_context,
                         [this](const QModelIndex&, int first) { m_log << u"column-(%1)"_s.arg(first); });
    }
    // Returns the words since the last call and forgets them, so each check sees just the signals
    // of the step before it. No signals give an empty string.
    QString take()
    {
        const QString text = m_log.join(u' ');
        m_log.clear();
        return text;
    }

private:
    // Receiver of the connections: when the log is destroyed its context goes too, and the model
    // no longer calls lambdas that point to it.
    QObject m_context;
    QStringList m_log;
};

// One change to a fresh grid of five records, with the signals it must give. Both the grid's model
// and the field model are held to the same signals and the same rows.
struct ChangeCase {
    const char* name;
    std::function<void(GridFixture&)> change;
    QString signals;
    QStringList codes; // the rows' codes afterwards
};

// Reduces each row text to its first part: "1003|科目3|0" gives "1003". The cases can then check
// which rows exist and in what order without repeating the other columns.
QStringList codesOf(const QStringList& rows)
{
    QStringList codes;
    for (const QString& row : rows)
        codes << row.section(u'|', 0, 0);
    return codes;
}

// Makes one complete edit and leaves the cursor on the edited record. Edit and Post enclose the
// field's change, so the models report the record once and not per step.
void editName(TDataSet& dataSet, int recNo, const QString& name)
{
    dataSet.SetRecNo(recNo);
    dataSet.Edit();
    dataSet.FieldByName(u"VC_Name")->SetAsString(name);
    dataSet.Post();
}

// Runs each kind of change under two model testers at once. The exact signals matter: a reset
// where one row changed would still show the right rows, but it would make views drop their
// selection and scroll position.
TEST(GridModel, FollowsEveryChangeOfTheDataSet)
{
    // Record numbers count from 1 and model rows from 0, so editing record 3 must give changed(2)
    // and deleting record 2 removed(1).
    const std::vector<ChangeCase> cases = {
        {"edit a record",
         [](GridFixture& f) { editName(f.dataSet, 3, u"改名"_s); },
         u"changed(2)"_s,
         {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s}},
        {"append a record",
         [](GridFixture& f) {
             // Five rows exist, so the new one is row 5. Starting the append, setting the field
             // and posting must together give a single insertion.
             f.dataSet.Append();
             f.dataSet.FieldByName(u"VC_CODE")->SetAsString(u"2001"_s);
             f.dataSet.Post();
         },
         u"inserted(5)"_s,
         {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s, u"2001"_s}},
        {"delete a middle record",
         [](GridFixture& f) {
             f.dataSet.SetRecNo(2);
             f.dataSet.Delete();
         },
         u"removed(1)"_s,
         {u"1001"_s, u"1003"_s, u"1004"_s, u"1005"_s}},
        {"delete the last record",
         [](GridFixture& f) {
             f.dataSet.Last();
             f.dataSet.Delete();
         },
         u"removed(4)"_s,
         {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s}},
        {"filter",
         [](GridFixture& f) {
             // Setting the filter text alone gives no signal; one reset comes from the whole pair.
             // The levels run 1, 2, 0 over the records, so level 1 keeps records 1 and 4.
             f.dataSet.SetFilter(u"L_Level=1"_s);
             f.dataSet.SetFiltered(true);
         },
         u"reset"_s,
         {u"1001"_s, u"1004"_s}},
        {"sort",
         [](GridFixture& f) { f.dataSet.SetSort(u"VC_CODE DESC"_s); },
         u"reset"_s,
         {u"1005"_s, u"1004"_s, u"1003"_s, u"1002"_s, u"1001"_s}},
        {"new recordset",
         [](GridFixture& f) { f.dataSet.SetRecordset(accounts(2)); },
         u"reset"_s,
         {u"1001"_s, u"1002"_s}},
        {"close", [](GridFixture& f) { f.dataSet.Close(); }, u"reset"_s, {}},
        {"another dataset on the data source",
         [](GridFixture& f) { f.source.SetDataSet(nullptr); },
         u"reset"_s,
         {}},
        {"edits, appends and deletes with controls disabled",
         [](GridFixture& f) {
             // The scope lasts until the lambda returns, so the five edits, the delete and the
             // append all happen while controls are disabled. The models report one reset for them
             // together when it ends.
             const DisableControlsScope disabled(&f.dataSet);
             for (int recNo = 1; recNo <= 5; ++recNo)
                 editName(f.dataSet, recNo, u"x"_s);
             f.dataSet.First();
             f.dataSet.Delete();
             f.dataSet.Append();
             f.dataSet.FieldByName(u"VC_CODE")->SetAsString(u"2001"_s);
             f.dataSet.Post();
         },
         u"reset"_s,
         {u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s, u"2001"_s}},
        {"moving the cursor",
         [](GridFixture& f) { f.dataSet.SetRecNo(4); },
         u""_s,
         {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(5);
        // A second model on the same data source, set up before the logs are connected so that
        // attaching it doesn't appear as a signal.
        GridDataModel fields;
        fields.setDataSource(&f.source);
        // Declared before the testers, so it catches warnings from their construction and is
        // destroyed after them.
        const ModelTesterWarnings warnings;
        // In Warning mode the tester logs a failed check through Qt's messages and goes on, which
        // is what the collector above relies on.
        QAbstractItemModelTester tester(f.grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        QAbstractItemModelTester fieldsTester(&fields,
                                              QAbstractItemModelTester::FailureReportingMode::Warning);
        ModelLog log(*f.grid->model());
        ModelLog fieldsLog(fields);
        c.change(f);
        EXPECT_EQ(log.take(), c.signals);
        EXPECT_EQ(fieldsLog.take(), c.signals);
        EXPECT_EQ(codesOf(f.rowsText()), c.codes);
        EXPECT_EQ(codesOf(rowsTextOf(fields)), c.codes);
        // Checked last, so that warnings raised while the rows were being read count too.
        EXPECT_EQ(ModelTesterWarnings::messages(), QStringList());
    }
}

// Shows what a column makes of odd values: a null in a check box column gives "[?]", and a state
// without an entry in the key list falls back to its own value, 9, where the others show their
// pick list texts.
TEST(GridModel, RowsShowTheColumnsTexts)
{
    GridFixture f(3);
    f.dataSet.SetRecNo(3);
    f.dataSet.Edit();
    f.dataSet.FieldByName(u"XZTMP")->Clear();
    f.dataSet.FieldByName(u"state")->SetAsInteger(9); // not in the key list
    f.dataSet.Post();
    EXPECT_EQ(f.rowsText(),
              QStringList({u"1001|科目1|1|[ ]|复核"_s, u"1002|科目2|2|[x]|新增"_s, u"1003|科目3|0|[?]|9"_s}));
    // The model reads rows without moving the cursor.
    EXPECT_EQ(f.dataSet.RecNo(), 3);
}

// The fields as stored, whatever the grid's columns show: no pick lists, check boxes for
// Boolean fields only; the columns changing leaves this model alone.
TEST(GridModel, FieldModelHasOneColumnPerField)
{
    GridFixture f(3);
    GridDataModel fields;
    fields.setDataSource(&f.source);
    const ModelTesterWarnings warnings;
    QAbstractItemModelTester tester(&fields, QAbstractItemModelTester::FailureReportingMode::Warning);
    ModelLog log(fields);
    QStringList headers;
    for (int c = 0; c < fields.columnCount(); ++c)
        headers << fields.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, QStringList({u"VC_CODE"_s, u"VC_Name"_s, u"L_Level"_s, u"XZTMP"_s, u"state"_s}));
    f.dataSet.SetRecNo(3);
    f.dataSet.Edit();
    f.dataSet.FieldByName(u"XZTMP")->Clear();
    f.dataSet.Post();
    // Drops the signal of the edit, so that the check after the column changes starts from an
    // empty log.
    log.take();
    // The state appears as the stored 1, 2 and 3 here, where the grid's model would show the pick
    // list texts. The null still gives "[?]", as that belongs to the Boolean field and not to a
    // column.
    EXPECT_EQ(rowsTextOf(fields),
              QStringList({u"1001|科目1|1|[ ]|1"_s, u"1002|科目2|2|[x]|2"_s, u"1003|科目3|0|[?]|3"_s}));

    // Inserting, moving, hiding, deleting and clearing columns touches just the grid's model; the
    // field model must stay silent and keep its five columns.
    TDBGridColumnsEh& columns = f.grid->Columns();
    columns.Insert(1)->SetFieldName(u"L_LEVEL"_s);
    columns.Move(1, 4);
    columns[0]->SetVisible(false);
    columns.Delete(4);
    columns.Clear();
    EXPECT_EQ(log.take(), u""_s);
    EXPECT_EQ(fields.columnCount(), 5);

    f.dataSet.SetRecordset(accounts(2));
    EXPECT_EQ(log.take(), u"reset"_s);
    f.dataSet.Close();
    EXPECT_EQ(log.take(), u"reset"_s);
    // A closed dataset has no fields to show, so the model loses its columns as well as its rows,
    // and header 0 is then out of range and gives an empty value.
    EXPECT_EQ(fields.columnCount(), 0);
    EXPECT_EQ(fields.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant());
    EXPECT_EQ(ModelTesterWarnings::messages(), QStringList());
}

// The first key stands for checked and the second for unchecked. With "2" and "0" as keys, level 2
// is checked, level 0 is unchecked, and level 1 matches neither and shows as undetermined.
TEST(GridModel, CheckBoxesReadKeyListValues)
{
    GridFixture f(3);
    TColumnEh* column = f.grid->Columns()[2]; // L_Level: 1, 2, 0
    column->SetCheckboxes(true);
    column->SetKeyList({u"2"_s, u"0"_s});
    EXPECT_EQ(f.rowsText()[0].section(u'|', 2, 2), u"[?]"_s);
    EXPECT_EQ(f.rowsText()[1].section(u'|', 2, 2), u"[x]"_s);
    EXPECT_EQ(f.rowsText()[2].section(u'|', 2, 2), u"[ ]"_s);
    f.dataSet.SetRecNo(3);
    // The toggled value is the other key, taken from the record the cursor is on: level 0 on
    // record 3 gives "2", and level 2 on record 2 gives "0". The result is the key's text, not a
    // number.
    EXPECT_EQ(column->toggledValue(), Variant(u"2"_s));
    f.dataSet.SetRecNo(2);
    EXPECT_EQ(column->toggledValue(), Variant(u"0"_s));
}

TEST(GridModel, ColumnsChangeUnderTheTester)
{
    GridFixture f(4);
    const ModelTesterWarnings warnings;
    QAbstractItemModelTester tester(f.grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ModelLog log(*f.grid->model());
    TDBGridColumnsEh& columns = f.grid->Columns();

    // The column enters the model before it has a field, so two signals follow: the insertion at
    // 1, then a data change from row 0 once the field name gives it texts.
    TColumnEh* inserted = columns.Insert(1);
    inserted->SetFieldName(u"L_LEVEL"_s);
    EXPECT_EQ(log.take(), u"column+(1) changed(0)"_s);
    EXPECT_EQ(f.rowsText()[0], u"1001|1|科目1|1|[ ]|复核"_s);
    // The search ignores case and returns the first match: the original level column, now at index
    // 3, shows the same field.
    EXPECT_EQ(columns.FindByFieldName(u"l_level"), inserted);

    // A move is reported as a reset. The column taken from index 1 ends at index 5, last of the
    // six, and the ones between move one place left.
    columns.Move(1, 5);
    EXPECT_EQ(log.take(), u"reset"_s);
    EXPECT_EQ(f.rowsText()[0], u"1001|科目1|1|[ ]|复核|1"_s);
    EXPECT_EQ(inserted->Index(), 5);

    // Setting the index moves the column just as Move does; its signals are dropped below since
    // only the new order is of interest.
    inserted->SetIndex(0);
    EXPECT_EQ(f.rowsText()[0], u"1|1001|科目1|1|[ ]|复核"_s);
    log.take();

    columns.Delete(0);
    EXPECT_EQ(log.take(), u"column-(0)"_s);
    EXPECT_EQ(f.rowsText()[0], u"1001|科目1|1|[ ]|复核"_s);

    columns.Delete(9); // outside: nothing
    columns.Move(0, 9);
    EXPECT_EQ(log.take(), u""_s);
    EXPECT_EQ(columns.FindByFieldName(u"nothing"), nullptr);
    EXPECT_EQ(ModelTesterWarnings::messages(), QStringList());
}

TEST(GridModel, DefaultColumnsFollowTheFieldsUntilCustomized)
{
    TADODataSet dataSet;
    TDataSource source;
    source.SetDataSet(&dataSet);
    // The grid is built by hand instead of through the fixture, so that its columns are still the
    // default ones.
    TDBGridEh grid(nullptr, u"DBGridEh1"_s);
    grid.SetDataSource(&source);
    EXPECT_EQ(grid.Columns().State(), csDefault);
    EXPECT_EQ(grid.Columns().Count(), 0);

    dataSet.SetRecordset(accounts(2));
    // While the state is csDefault, opening a recordset makes one column per field, with the
    // field's name as caption.
    ASSERT_EQ(grid.Columns().Count(), 5);
    EXPECT_EQ(grid.Columns()[4]->Title().Caption(), u"state"_s);
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1), Qt::DisplayRole), QVariant(u"科目2"_s));

    // A column of the owner's: the default ones stay, and a new recordset keeps them all.
    TColumnEh* select = grid.Columns().Insert(0);
    select->SetFieldName(u"_Select"_s);
    EXPECT_EQ(grid.Columns().State(), csCustomized);
    // A recordset with one field instead of five, to show whether the columns are rebuilt from the
    // fields.
    RecordsetPtr narrow = Recordset::create();
    narrow->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    narrow->open();
    dataSet.SetRecordset(narrow);
    // Six are the owner's column and the five default ones. Once the state is csCustomized the
    // columns stay even when the new recordset lacks their fields.
    EXPECT_EQ(grid.Columns().Count(), 6);
    EXPECT_EQ(grid.Columns()[0], select);

    // Going back to csDefault gives up the owner's column too and builds the columns anew from the
    // one field there is now.
    grid.Columns().setState(csDefault);
    EXPECT_EQ(grid.Columns().Count(), 1);
    EXPECT_EQ(grid.Columns()[0]->FieldName(), u"VC_CODE"_s);
}

// The grid is told of its data source but doesn't own it, so either object may go first. The smart
// pointers let the test destroy the dataset while the source still refers to it, and then the
// source while the grid does.
TEST(GridModel, ForgetsADestroyedDataSetOrDataSource)
{
    TDBGridEh grid(nullptr, u"DBGridEh1"_s);
    auto source = std::make_unique<TDataSource>();
    auto dataSet = std::make_unique<TADODataSet>();
    dataSet->SetRecordset(accounts(3));
    source->SetDataSet(dataSet.get());
    grid.SetDataSource(source.get());
    ASSERT_EQ(grid.model()->rowCount(), 3);

    dataSet.reset();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.openDataSet(), nullptr);

    source.reset();
    EXPECT_EQ(grid.DataSource(), nullptr);
    grid.resize(300, 200);
    // Paints with both objects gone: nothing in the paint may reach for the destroyed dataset or
    // source.
    grid.grab();
}

} // namespace
