/*
 * Finds an operator's password in a tab-separated text of name, rights number and password. The
 * format test and the lookup share one line parser, so they agree on what counts as an operator
 * line. The file lookup reads the whole file first and reports a read Exception or a missing name
 * through errorText.
 */
#include "app/DemoPasswords.h"

#include "core/Exception.h"
#include "service/SecretFile.h"

#include <QDir>
#include <QList>

using namespace Qt::StringLiterals;

namespace {

struct CredentialsLine {
    QString name;
    QString password;
};

// The operator lines of the text; comment and empty lines are skipped.
QList<CredentialsLine> credentialsLines(const QByteArray& content)
{
    QList<CredentialsLine> lines;
    for (const QByteArray& raw : content.split('\n')) {
        // Trimming also drops a CRLF file's carriage return, and any blanks that end a password.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3 || fields[2].isEmpty())
            continue;
        bool rightsAreNumber = false;
        // Three fields are not enough: "maker, 3, pw" passes, while a heading with a word in the
        // middle is skipped.
        fields[1].toInt(&rightsAreNumber);
        if (rightsAreNumber)
            lines.append({fields[0], fields[2]});
    }
    return lines;
}

} // namespace

bool isCredentialsTable(const QByteArray& content)
{
    return content.startsWith('#') && !credentialsLines(content).isEmpty();
}

std::optional<QString> passwordInCredentialsTable(const QByteArray& content, const QString& operatorName)
{
    // The first line with the name wins, and case matters.
    for (const CredentialsLine& line : credentialsLines(content)) {
        if (line.name == operatorName)
            return line.password;
    }
    return std::nullopt;
}

std::optional<QString> demoOperatorPassword(const QString& credentialsPath, const QString& operatorName,
                                            QString& errorText)
{
    QByteArray content;
    try {
        content = readSecretFile(credentialsPath, SecretFileExtent::WholeFile);
    } catch (const Exception& error) {
        errorText = error.message();
        return std::nullopt;
    }
    std::optional<QString> password = passwordInCredentialsTable(content, operatorName);
    if (!password)
        errorText = u"演示操作员密码文件 %1 中没有操作员 %2"_s.arg(QDir::toNativeSeparators(credentialsPath),
                                                                   operatorName);
    return password;
}
