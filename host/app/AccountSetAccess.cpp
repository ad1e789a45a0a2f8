/*
 * Fetches the account books once, failing on an error or an empty list; the operator and database
 * names only word the message.
 */
#include "app/AccountSetAccess.h"

#include "qefaLib/AccountBook.h"

using namespace Qt::StringLiterals;

bool operatorSeesAnAccountSet(const QString& operatorName, const QString& databaseLabel, QString& errorText)
{
    std::vector<AccountBook> books;
    if (!fetchAccountBooks(u"基金账套"_s, 0, books, errorText)) {
        // The fetch's own message is formatted in before being replaced.
        errorText = u"无法读取操作员 %1 可用的账套（%2）：%3"_s.arg(operatorName, databaseLabel, errorText);
        return false;
    }
    if (books.empty()) {
        errorText = u"操作员 %1 在%2 中没有任何账套的权限，请管理员用 qe-admin grant 授予"_s.arg(
            operatorName, databaseLabel);
        return false;
    }
    return true;
}
