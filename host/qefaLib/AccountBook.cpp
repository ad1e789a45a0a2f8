/*
 * Asks the host for the account sets of a book type and turns the recordset rows into AccountBook
 * values, reporting failure through the result and errorText.
 */
#include "qefaLib/AccountBook.h"

#include "core/Exception.h"
#include "qefaLib/HostQuery.h"

using namespace Qt::StringLiterals;

bool fetchAccountBooks(const QString& bookType, int entryId, std::vector<AccountBook>& books,
                       QString& errorText)
{
    const QString method = u"qeHost_BookList"_s;
    RecordsetPtr recordset;
    if (requireRecordset(method,
                         paramXml({{u"BookType"_s, bookType}, {u"EntryID"_s, QString::number(entryId)}}),
                         recordset, errorText) < 0)
        return false;
    try {
        // Looked up by name once, ahead of the loop, so the order of columns in the answer does
        // not matter.
        const int id = recordset->requireField(u"L_FUNDID");
        const int code = recordset->requireField(u"VC_CODE");
        const int name = recordset->requireField(u"VC_NAME");
        const int grant = recordset->requireField(u"L_GRANT");
        // Collected apart from books, so an Exception halfway through the rows cannot leave the
        // caller a partial list. With no rows, books becomes empty and the result is still true.
        std::vector<AccountBook> fetched;
        for (recordset->moveFirst(); !recordset->eof(); recordset->moveNext()) {
            // No right bits stored means no rights.
            const int rights = recordset->isNull(grant) ? 0 : recordset->value(grant).toInt();
            fetched.push_back({recordset->value(id).toString(), recordset->value(code).toString(),
                               recordset->value(name).toString(), rights});
        }
        books = std::move(fetched);
        return true;
    } catch (const Exception& e) {
        errorText = u"业务方法“%1”返回的账套列表无法读取：%2"_s.arg(method, e.message());
        return false;
    }
}
