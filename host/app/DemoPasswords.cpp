#include "app/DemoPasswords.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

std::optional<QString> demoOperatorPassword(const QString& credentialsPath, const QString& operatorName,
                                            QString& errorText)
{
    QFile file(credentialsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorText = u"无法读取演示操作员密码文件 %1：%2"_s.arg(QDir::toNativeSeparators(credentialsPath),
                                                               file.errorString());
        return std::nullopt;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 3 && fields[0] == operatorName && !fields[2].isEmpty())
            return fields[2];
    }
    errorText = u"演示操作员密码文件 %1 中没有操作员 %2"_s.arg(QDir::toNativeSeparators(credentialsPath),
                                                               operatorName);
    return std::nullopt;
}
