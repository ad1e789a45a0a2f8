#include "service/AccountRows.h"
#include "service/AccountSets.h"
#include "service/CashEntries.h"
#include "service/ChartCache.h"
#include "service/Database.h"
#include "service/EntriesCache.h"
#include "service/MethodCall.h"
#include "service/ParamText.h"
#include "service/ResultText.h"
#include "service/TextLimits.h"
#include "service/Transaction.h"

using namespace Qt::StringLiterals;

namespace {

// Record states of a row, as the list frame shows them.
enum RecordState { Verified = 1, Added = 2, Changed = 3, Deleted = 4 };

// Record types, 0 for no entry.
int rowState(bool verifiedCopy, int unverifiedType, int verifiedType)
{
    // Equal types include 0 and 0, an account with no entry in either copy. The verified list
    // shows no pending states at all.
    if (verifiedCopy || unverifiedType == verifiedType)
        return Verified;
    // The types differ from here on, so no verified entry means that the unverified copy has
    // gained one.
    if (verifiedType == 0)
        return Added;
    // For example, unverified 0 against verified 1 is Deleted, and 2 against 1 is Changed.
    return unverifiedType == 0 ? Deleted : Changed;
}

// A missing id is written as a null rather than left out, since the values of a row are matched to
// the fields by position.
void addOptionalId(RecordsetXmlWriter& writer, const std::optional<std::int64_t>& id)
{
    if (id)
        writer.addInt64(*id);
    else
        writer.addNull();
}

// Tests for NULL first, because toLongLong would turn it into 0 and make it look like an
// operator's id.
std::optional<std::int64_t> idOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<std::int64_t>(value.toLongLong());
}

// The order here must match the order of the add calls in listCashAccounts. The two fields given
// true are the ones that can be written as null.
std::vector<FieldDef> accountFields()
{
    return {textField("VC_CODE", MaxCodeLength),
            textField("VC_Name", MaxNameLength),
            textField("vc_parent", MaxCodeLength),
            integerField("L_Level"),
            integerField("L_Leaf"),
            integerField("l_fundid"),
            integerField("XZ"),
            integerField("XS"),
            integerField("state"),
            integerField("VC_LLR", true),
            integerField("VC_FHR", true)};
}

// What the list of a set needs besides the chart and the entries, and the versions the
// comparison tells, once the operator's access is checked: on PostgreSQL by the server's function.
struct ListedSet {
    std::optional<std::int64_t> pendingEditor;
    qint64 chartVersion = 0;
    qint64 entriesVersion = 0;
};

// Settles access before the caches are used; a chart already held in memory might otherwise be
// listed without a check.
ListedSet listedSet(MethodCall& call, int fundId)
{
    if (call.db.backend() == Backend::Postgres) {
        QSqlQuery state = call.db.run(
            u"SELECT chart_version, entries_version, pending_editor FROM qe_api.list_state(?)"_s, {fundId});
        if (!state.next())
            throw ServiceError(u"账套 %1 不存在"_s.arg(fundId));
        // The struct starts with the pending editor but the query returns it last, hence column 2
        // before 0 and 1.
        return {idOf(state.value(2)), state.value(0).toLongLong(), state.value(1).toLongLong()};
    }
    const AccountSetState set = loadAccountSet(call.db, fundId, false);
    requireAccess(call.db, call.operatorId, fundId);
    QSqlQuery versions =
        call.db.run(u"SELECT chart_version, entries_version FROM qe_account_set WHERE id = ?"_s, {fundId});
    versions.next();
    return {set.pendingEditor, versions.value(0).toLongLong(), versions.value(1).toLongLong()};
}

} // namespace

void listCashAccounts(MethodCall& call)
{
    const int fundId = call.params.fundId();
    const bool verified = call.params.verifiedFlag();
    // The versions and the rows read under them must belong to one state of the database.
    // Otherwise newer rows could be kept under an older version number, or older rows under a
    // newer one.
    Transaction transaction(call.db, Transaction::Kind::Snapshot);
    const ListedSet set = listedSet(call, fundId);

    RecordsetXmlWriter writer(accountFields(), RecordsetXmlWriter::AttributeNames::Aliases);
    const std::optional<std::int64_t> pendingEditor = set.pendingEditor;
    AccountRows rows(call.charts.chart(call.db, fundId, set.chartVersion),
                     call.entries.entries(call.db, fundId, set.entriesVersion));
    writer.expectRows(rows.size());
    while (rows.next()) {
        const AccountRow& row = rows.row();
        const int unverifiedType = row.unverified.type;
        const int verifiedType = row.verified.type;
        // The requested copy supplies the two flags below, whereas the state compares both copies.
        const int typeNumber = verified ? verifiedType : unverifiedType;
        const int state = rowState(verified, unverifiedType, verifiedType);
        writer.beginRow();
        writer.addText(row.code);
        writer.addText(row.name);
        writer.addText(row.parent);
        writer.addInt64(row.level);
        writer.addInt64(row.leaf);
        writer.addInt64(fundId);
        // Type 1 gives XZ 1 and XS 1, type 2 gives 0 and 1, and no entry gives 0 and 0.
        writer.addInt64(typeNumber == 1 ? 1 : 0);
        writer.addInt64(typeNumber != 0 ? 1 : 0);
        writer.addInt64(state);
        // A pending deletion has no entry left to name its maker; by the one-editor rule it is
        // the set's pending editor.
        addOptionalId(writer, verified           ? row.verified.modifier
                              : state == Deleted ? pendingEditor
                                                 : row.unverified.modifier);
        // In the unverified list a pending row shows no verifier, since nobody has yet approved
        // what it now says.
        addOptionalId(writer, verified || state == Verified ? row.verified.verifier : std::nullopt);
        writer.endRow();
    }
    transaction.commit();
    call.result = resultText(writer);
}

// CC, and the versions of the set's chart and entries as they stand with it, so that a desktop
// holding both copies can tell whether either has changed since it read it.
void compareCopies(MethodCall& call)
{
    const int fundId = call.params.fundId();
    Transaction transaction(call.db, Transaction::Kind::Snapshot);
    const ListedSet set = listedSet(call, fundId);
    const bool equal = call.db.backend() == Backend::Postgres
                           ? call.db.scalar(u"SELECT qe_api.copies_differ(?)"_s, {fundId}).toInt() == 0
                           : copiesEqual(call.db, fundId);
    transaction.commit();

    RecordsetXmlWriter writer(
        {integerField("CC"), integerField("L_CHART_VERSION"), integerField("L_ENTRIES_VERSION")});
    writer.beginRow();
    writer.addInt64(equal ? 0 : 1);
    writer.addInt64(set.chartVersion);
    writer.addInt64(set.entriesVersion);
    writer.endRow();
    call.result = resultText(writer);
}

// The result has one row with the editor's id, or no row when nothing is pending.
void pendingEditor(MethodCall& call)
{
    RecordsetXmlWriter writer({integerField("vc_llr")});
    // The frame asks once before it knows its account set; no set has no pending edits.
    if (!call.params.required("FundID").trimmed().isEmpty()) {
        const int fundId = call.params.fundId();
        Transaction transaction(call.db, Transaction::Kind::Read);
        std::optional<int> editor;
        if (call.db.backend() == Backend::Postgres) {
            const QVariant id = call.db.scalar(u"SELECT qe_api.pending_editor(?)"_s, {fundId});
            // A NULL id must leave the optional empty; converted, it would be reported as operator
            // 0.
            if (!id.isNull())
                editor = id.toInt();
        } else {
            editor = loadAccountSet(call.db, fundId, false).pendingEditor;
            requireAccess(call.db, call.operatorId, fundId);
        }
        transaction.commit();
        if (editor) {
            writer.beginRow();
            writer.addInt64(*editor);
            writer.endRow();
        }
    }
    call.result = resultText(writer);
}
