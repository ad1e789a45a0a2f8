/*
 * Runs one select in the constructor and then hands out its rows through next() and the column
 * readers. Whether m_result is set decides the path from then on: without it each call goes to the
 * Qt query, with it to the libpq result and the row index m_row. The readers refer to the current
 * row, so next() must have returned true before they are used.
 */
#include "service/SelectedRows.h"

#include "service/Database.h"
#include "service/LibpqConnection.h"
#include "service/ServiceError.h"

#include <QtEndian>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The type numbers of the server's built-in text and int4. A VARCHAR column has another number, so
// text() refuses it unless the statement casts it to text.
constexpr Oid TextType = 25;
constexpr Oid IntegerType = 23;

} // namespace

void SelectedRows::ResultDeleter::operator()(pg_result* result) const
{
    PQclear(result);
}

SelectedRows::SelectedRows(Database& db, const QString& sql, const QVariantList& values)
{
    if (db.backend() == Backend::Sqlite) {
        m_query = db.run(sql, values);
        return;
    }
    // '?' becomes $1, $2 ...: the statements given here hold no '?' in a literal.
    QByteArray statement;
    int parameter = 0;
    for (const char c : sql.toUtf8()) {
        if (c == '?')
            statement += '$' + QByteArray::number(++parameter);
        else
            statement += c;
    }
    // Owns the bytes that the pointers refer to, so it has to live until PQexecParams returns.
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    texts.reserve(std::size_t(values.size()));
    for (const QVariant& value : values) {
        texts.push_back(value.toString().toUtf8());
        // libpq takes a null pointer as SQL NULL; an empty text keeps a valid pointer and stays an
        // empty string.
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    PGconn* connection = idleLibpqConnection(db);
    // The first nullptr leaves the parameter types to the server, the last two mean that the
    // parameters are zero-terminated texts, and the final 1 asks for binary results.
    m_result.reset(PQexecParams(connection, statement.constData(), int(pointers.size()), nullptr,
                                pointers.data(), nullptr, nullptr, 1));
    if (PQresultStatus(m_result.get()) != PGRES_TUPLES_OK)
        raiseServerError(connection, m_result.get());
}

bool SelectedRows::next()
{
    if (!m_result)
        return m_query.next();
    // m_row starts at -1, so the first call moves to row 0. After the last row it stays put, and
    // further calls return false again.
    if (m_row + 1 >= PQntuples(m_result.get()))
        return false;
    ++m_row;
    return true;
}

bool SelectedRows::isNull(int column) const
{
    return m_result ? PQgetisnull(m_result.get(), m_row, column) != 0 : m_query.isNull(column);
}

QString SelectedRows::text(int column) const
{
    if (!m_result)
        return m_query.value(column).toString();
    if (PQftype(m_result.get(), column) != TextType)
        throw ServiceError(u"数据库错误：第 %1 列不是文本"_s.arg(column + 1));
    return QString::fromUtf8(PQgetvalue(m_result.get(), m_row, column),
                             PQgetlength(m_result.get(), m_row, column));
}

int SelectedRows::integer(int column) const
{
    if (!m_result)
        return m_query.value(column).toInt();
    if (PQftype(m_result.get(), column) != IntegerType)
        throw ServiceError(u"数据库错误：第 %1 列不是整数"_s.arg(column + 1));
    // Binary integers arrive in network byte order: the bytes 00 00 01 00 give 256. NULL reads as
    // 0; optionalInteger() keeps the two apart.
    return isNull(column) ? 0 : qFromBigEndian<qint32>(PQgetvalue(m_result.get(), m_row, column));
}

std::optional<std::int64_t> SelectedRows::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return m_result ? integer(column) : m_query.value(column).toLongLong();
}
