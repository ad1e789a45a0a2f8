#include "service/ServerConnection.h"

#include <QByteArrayList>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultPort = 5432;

// libpq's keywords and values, kept alive for the calls that take them as C strings.
class ConnectionParameters {
public:
    ConnectionParameters(const QSqlDatabase& connection, bool withLogin)
    {
        add("host", connection.hostName());
        add("port", QString::number(connection.port() > 0 ? connection.port() : DefaultPort));
        add("dbname", connection.databaseName());
        if (withLogin) {
            add("user", connection.userName());
            add("password", connection.password());
        }
        // The options the driver was given: "key=value" joined by ";", values free of both.
        for (const QString& option : connection.connectOptions().split(u';', Qt::SkipEmptyParts))
            add(option.section(u'=', 0, 0).toUtf8(), option.section(u'=', 1));
        if (!has("connect_timeout"))
            add("connect_timeout", u"10"_s);
    }

    QByteArray value(const QByteArray& key) const
    {
        const qsizetype i = m_keys.indexOf(key);
        return i < 0 ? QByteArray() : m_values[i];
    }
    bool has(const QByteArray& key) const { return m_keys.contains(key); }
    void set(const QByteArray& key, const QString& value)
    {
        const qsizetype i = m_keys.indexOf(key);
        if (i < 0)
            add(key, value);
        else
            m_values[i] = value.toUtf8();
    }

    // Null-terminated arrays for libpq, valid until the next change.
    std::vector<const char*> keywords() const { return pointers(m_keys); }
    std::vector<const char*> values() const { return pointers(m_values); }

private:
    void add(const QByteArray& key, const QString& value)
    {
        m_keys.append(key);
        m_values.append(value.toUtf8());
    }
    static std::vector<const char*> pointers(const QByteArrayList& texts)
    {
        std::vector<const char*> result;
        for (const QByteArray& text : texts)
            result.push_back(text.constData());
        result.push_back(nullptr);
        return result;
    }

    QByteArrayList m_keys;
    QByteArrayList m_values;
};

PGPing ping(const ConnectionParameters& parameters)
{
    return PQpingParams(parameters.keywords().data(), parameters.values().data(), 0);
}

bool asksForEncryption(const ConnectionParameters& parameters)
{
    const QByteArray mode = parameters.has("sslmode") ? parameters.value("sslmode") : qgetenv("PGSSLMODE");
    return QByteArrayList{"require", "verify-ca", "verify-full"}.contains(mode);
}

// libpq's message in one line.
QString libpqText(const char* message)
{
    return QString::fromUtf8(message).simplified();
}

// The server is not there, or it is there but its TLS connection could not be made or verified:
// tried again without TLS, the server answers.
QString unansweredText(const QSqlDatabase& connection, const ConnectionParameters& parameters,
                       const QString& detail)
{
    const QString server = serverLabel(connection);
    if (asksForEncryption(parameters)) {
        ConnectionParameters plain = parameters;
        plain.set("sslmode", u"disable"_s);
        if (ping(plain) == PQPING_OK)
            return u"无法连接%1：不能与服务器建立可信的加密连接（sslmode=%2）。服务器的证书不是由所信任的"
                   "证书机构（sslrootcert）签发，或证书上的主机名与连接地址不符，或服务器没有启用 TLS。"
                   "libpq：%3"_s.arg(server, QString::fromUtf8(parameters.value("sslmode")), detail);
    }
    return u"无法连接%1：服务器没有应答，请确认服务器已启动，地址和端口无误。libpq：%2"_s.arg(server, detail);
}

} // namespace

QString serverLabel(const QSqlDatabase& connection)
{
    const int port = connection.port() > 0 ? connection.port() : DefaultPort;
    const QString host = connection.hostName().isEmpty() ? u"localhost"_s : connection.hostName();
    return u"数据库服务器 %1:%2 上的数据库 %3"_s.arg(host, QString::number(port), connection.databaseName());
}

void requireServerAnswers(const QSqlDatabase& connection)
{
    const ConnectionParameters parameters(connection, false);
    if (ping(parameters) == PQPING_OK)
        return;
    // The ping says only that it got no answer; a connection says why.
    const std::unique_ptr<PGconn, decltype(&PQfinish)> probe(
        PQconnectdbParams(parameters.keywords().data(), parameters.values().data(), 0), &PQfinish);
    throw ServiceError(unansweredText(connection, parameters, libpqText(PQerrorMessage(probe.get()))));
}

void raiseConnectionFailure(const QSqlDatabase& connection)
{
    const ConnectionParameters parameters(connection, true);
    const std::unique_ptr<PGconn, decltype(&PQfinish)> attempt(
        PQconnectdbParams(parameters.keywords().data(), parameters.values().data(), 0), &PQfinish);
    const QString detail = libpqText(PQerrorMessage(attempt.get()));
    if (PQstatus(attempt.get()) == CONNECTION_OK)
        throw ServiceError(
            u"无法连接%1：数据库驱动未能打开连接，libpq 却可以，请再试一次"_s.arg(serverLabel(connection)));
    // A server that asked for the password has answered: it refused the name or the password.
    if (PQconnectionUsedPassword(attempt.get()))
        throw CredentialsRefused(u"%1不接受此登录名或密码"_s.arg(serverLabel(connection)));
    ConnectionParameters anonymous(connection, false);
    if (ping(anonymous) == PQPING_OK)
        throw ServiceError(
            u"无法连接%1：服务器拒绝了此连接。libpq：%2"_s.arg(serverLabel(connection), detail));
    throw ServiceError(unansweredText(connection, anonymous, detail));
}
