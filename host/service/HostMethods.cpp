#include "core/MessageExcerpt.h"
#include "core/TextUtils.h"
#include "service/AccountSets.h"
#include "service/Database.h"
#include "service/MethodCall.h"
#include "service/ParamText.h"
#include "service/ResultText.h"
#include "service/ServiceError.h"
#include "service/TextLimits.h"
#include "service/Transaction.h"

using namespace Qt::StringLiterals;

namespace {

// Writes every row of a query as texts, one column per field.
Variant textRows(QSqlQuery& rows, std::vector<FieldDef> fields)
{
    // The count must be taken before the fields are moved into the writer, which leaves the vector
    // without a usable size. The query needs at least that many columns, in field order.
    const int columns = int(fields.size());
    RecordsetXmlWriter writer(std::move(fields));
    while (rows.next()) {
        writer.beginRow();
        for (int column = 0; column < columns; ++column)
            writer.addText(rows.value(column).toString());
        writer.endRow();
    }
    return resultText(writer);
}

struct DictionarySql {
    QString sql;
    QVariantList values;
};

DictionarySql dictionarySql(const QString& name, int operatorId, Backend backend)
{
    if (backend == Backend::Postgres)
        return {u"SELECT key, label FROM qe_api.dictionary(?)"_s, {name}};
    const QString sets = u"SELECT s.id, s.name FROM qe_account_set s"_s;
    const QString granted = u" JOIN qe_grant g ON g.fund_id = s.id AND g.operator_id = ?"_s;
    if (name == u"用户列表"_s)
        return {u"SELECT id, name FROM qe_operator ORDER BY id"_s, {}};
    if (name == u"基金账套"_s)
        return {sets + u" ORDER BY s.code"_s, {}};
    if (name == u"用户账套"_s)
        return {sets + granted + u" ORDER BY s.code"_s, {operatorId}};
    if (name == u"管理账套"_s)
        return {sets + granted + u" AND g.rights <> 0 ORDER BY s.code"_s, {operatorId}};
    throw ServiceError(u"未知的字典“%1”"_s.arg(messageExcerpt(name)));
}

} // namespace

void bookList(MethodCall& call)
{
    const std::optional<QString> bookType = call.params.value("BookType");
    if (bookType && *bookType != u"基金账套"_s)
        throw ServiceError(u"未知的账套类型“%1”"_s.arg(messageExcerpt(*bookType)));
    RecordsetXmlWriter writer({integerField("L_FUNDID"), textField("VC_CODE", MaxCodeLength),
                               textField("VC_NAME", MaxNameLength), integerField("L_GRANT")});
    Transaction transaction(call.db, Transaction::Kind::Read);
    {
        QSqlQuery rows =
            call.db.backend() == Backend::Postgres
                ? call.db.run(u"SELECT fund_id, code, name, rights FROM qe_api.book_list()"_s)
                : call.db.run(u"SELECT s.id, s.code, s.name, g.rights FROM qe_account_set s"
                              " JOIN qe_grant g ON g.fund_id = s.id AND g.operator_id = ? ORDER BY s.code"_s,
                              {call.operatorId});
        while (rows.next()) {
            writer.beginRow();
            writer.addInt64(rows.value(0).toInt());
            writer.addText(rows.value(1).toString());
            writer.addText(rows.value(2).toString());
            writer.addInt64(rows.value(3).toInt());
            writer.endRow();
        }
    }
    transaction.commit();
    call.result = resultText(writer);
}

void dictionary(MethodCall& call)
{
    // Resolved before the transaction opens, so a missing or unknown name is refused without
    // starting one.
    const DictionarySql query =
        dictionarySql(call.params.required("Name"), call.operatorId, call.db.backend());
    Transaction transaction(call.db, Transaction::Kind::Read);
    {
        QSqlQuery rows = call.db.run(query.sql, query.values);
        // The key column is text even where the ids are integers, so one record layout serves all
        // the dictionaries.
        call.result =
            textRows(rows, {textField("VC_KEY", MaxCodeLength), textField("VC_TEXT", MaxNameLength)});
    }
    transaction.commit();
}

void databaseDate(MethodCall& call)
{
    // The time is the database's, not this machine's. It is fetched as text and parsed, and text
    // that does not parse as ISO is an error, never an empty date.
    const QString now = call.db.scalar(u"SELECT "_s + call.db.nowExpression()).toString();
    const std::optional<TDateTime> value = TDateTime::parseIso(now);
    if (!value)
        throw ServiceError(u"数据库时间“%1”无法识别"_s.arg(now));
    RecordsetXmlWriter writer({timestampField("D_NOW")});
    writer.beginRow();
    writer.addValue(Variant(*value));
    writer.endRow();
    call.result = resultText(writer);
}

void pendingEdit(MethodCall& call)
{
    const int fundId = call.params.fundId();
    RecordsetXmlWriter writer(
        {integerField("L_OPERATOR"), textField("VC_OPERATOR", MaxNameLength), timestampField("D_SINCE")});
    Transaction transaction(call.db, Transaction::Kind::Read);
    const bool onServer = call.db.backend() == Backend::Postgres;
    // These checks run inside the same transaction as the query below, so they and the answer
    // belong together. Their errors are what separates an unknown or forbidden set from one that
    // simply has no pending edit.
    if (!onServer) {
        loadAccountSet(call.db, fundId, false);
        requireAccess(call.db, call.operatorId, fundId);
    }
    {
        QSqlQuery holder =
            onServer ? call.db.run(u"SELECT operator_id, operator_name, since FROM qe_api.pending_edit(?)"_s,
                                   {fundId})
                     : call.db.run(u"SELECT o.id, o.name, s.pending_since FROM qe_account_set s"
                                   " JOIN qe_operator o ON o.id = s.pending_editor WHERE s.id = ?"_s,
                                   {fundId});
        // The join finds nothing when pending_editor is NULL, and the result then has its columns
        // but no row. At most one row is written.
        if (holder.next()) {
            const QString since = holder.value(2).toString();
            const std::optional<TDateTime> value = TDateTime::parseIso(since);
            if (!value)
                throw ServiceError(u"待复核修改的开始时间“%1”无法识别"_s.arg(since));
            writer.beginRow();
            writer.addInt64(holder.value(0).toInt());
            writer.addText(holder.value(1).toString());
            writer.addValue(Variant(*value));
            writer.endRow();
        }
    }
    transaction.commit();
    call.result = resultText(writer);
}

void accountSysParam(MethodCall& call)
{
    const int fundId = call.params.fundId();
    const QString name = call.params.required("Param");
    Transaction transaction(call.db, Transaction::Kind::Read);
    std::optional<QString> value;
    if (call.db.backend() == Backend::Postgres) {
        // The name is upper-cased here for the server's function, while systemParameter below
        // receives it as the caller wrote it.
        const QVariant text =
            call.db.scalar(u"SELECT qe_api.system_parameter(?, ?)"_s, {fundId, upperAscii(name)});
        // NULL means unset and must stay apart from an empty text: toString() would turn both into
        // an empty string, and the caller would get a row where it should use its default.
        if (!text.isNull())
            value = text.toString();
    } else {
        value = systemParameter(call.db, fundId, name);
    }
    transaction.commit();

    // An unset parameter gives no row, and the caller keeps its own default.
    RecordsetXmlWriter writer({textField("VC_VALUE", MaxNameLength)});
    if (value) {
        writer.beginRow();
        writer.addText(*value);
        writer.endRow();
    }
    call.result = resultText(writer);
}
