/*
 * Checks the library's exported functions from the caller's side: dispatch of a business method to
 * the registered service, the operator ID, recordset parsing and the lookup of library entries.
 * The registered service and the operator ID are process-wide state, so a service object lives in
 * the scope of one test or one loop pass. Most failures are expected as a negative code plus a
 * text, while text that cannot be read as a recordset is expected as an EXmlError.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"
#include "tests/support/ScriptedBusinessService.h"
#include "xml/RecordsetXml.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    int code = 0;
    Variant result;
    QString errorText;
};

// Gathers the return code and both output arguments in one value, so that a test can check them
// together. The default parameter is an empty element, for tests in which the parameter plays no
// part.
Outcome callMethod(const QString& method, const QString& param = u"<Param/>"_s)
{
    Outcome outcome;
    outcome.code = BussinessMethod(method, param, outcome.result, outcome.errorText);
    return outcome;
}

// A service that breaks its contract by throwing.
class ThrowingService : public IBusinessService {
public:
    // Registration lasts as long as the object. The destructor registers null and does not restore
    // an earlier service, so two of these must not overlap.
    explicit ThrowingService(std::function<void()> thrower) : m_thrower(std::move(thrower))
    {
        registerBusinessService(this);
    }
    ~ThrowingService() override { registerBusinessService(nullptr); }
    // Fills the result before throwing, so that a test can tell whether BussinessMethod discards a
    // half-finished result. The return is reached only by a thrower that comes back normally.
    int call(const QString&, const QString&, Variant& result, QString&) override
    {
        result = u"half-written"_s;
        m_thrower();
        return 0;
    }

private:
    std::function<void()> m_thrower;
};

// Needs a process with no service registered at this point. The error text has to name the method,
// or an operator's report could not be traced to a call.
TEST(BussinessMethod, WithoutServiceFailsWithClearText)
{
    const Outcome outcome = callMethod(u"qeZEPLO_PLUS_CashAccount_List"_s);
    EXPECT_LT(outcome.code, 0);
    EXPECT_TRUE(outcome.result.isNull());
    EXPECT_TRUE(outcome.errorText.contains(u"qeZEPLO_PLUS_CashAccount_List"_s))
        << qPrintable(outcome.errorText);
}

// Codes pass through unchanged in both directions: 3 stays 3 rather than being reduced to a plain
// success, and -7 stays -7.
TEST(BussinessMethod, HandsTheCallToTheRegisteredService)
{
    ScriptedBusinessService service;
    service.answer(u"Get_Account_SysParam"_s, u"<xml/>"_s, 3);
    service.fail(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"账套已被其他操作员修改"_s, -7);

    const Outcome done = callMethod(u"Get_Account_SysParam"_s, u"<Param FundID=\"0\"/>"_s);
    EXPECT_EQ(done.code, 3);
    EXPECT_EQ(done.result, Variant(u"<xml/>"_s));

    const Outcome refused = callMethod(u"qeZEPLO_PLUS_CashAccount_Add"_s);
    EXPECT_EQ(refused.code, -7);
    EXPECT_EQ(refused.errorText, u"账套已被其他操作员修改"_s);

    // Fatal on purpose, because the next lines index the list of calls.
    ASSERT_EQ(service.calls().size(), 2u);
    EXPECT_EQ(service.calls()[0].method, u"Get_Account_SysParam"_s);
    EXPECT_EQ(service.calls()[0].paramXml, u"<Param FundID=\"0\"/>"_s);
}

TEST(BussinessMethod, ServiceThatThrowsIsReportedAsFailure)
{
    struct Case {
        const char* name;
        std::function<void()> thrower;
        QString inText;
    };
    // Covers the project's own exception, a standard one and a thrown int that has no message. For
    // the int the expected text comes from handlerErrorMessage itself, so the case does not depend
    // on its wording.
    const Case cases[] = {
        {"platform error", [] { throw Exception(u"数据库连接已断开"_s); }, u"数据库连接已断开"_s},
        {"standard error", [] { throw std::runtime_error("socket closed"); }, u"socket closed"_s},
        {"anything else", [] { throw 1; }, handlerErrorMessage(std::make_exception_ptr(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed at the end of each pass, which unregisters it before the next case registers
        // its own. The call after the loop relies on the same step.
        const ThrowingService service(c.thrower);
        const Outcome outcome = callMethod(u"qeZEPLO_PLUS_CashAccount_Verify"_s);
        EXPECT_LT(outcome.code, 0);
        EXPECT_TRUE(outcome.result.isNull());
        EXPECT_TRUE(outcome.errorText.contains(c.inText)) << qPrintable(outcome.errorText);
        EXPECT_TRUE(outcome.errorText.contains(u"qeZEPLO_PLUS_CashAccount_Verify"_s));
    }
    EXPECT_LT(callMethod(u"qeZEPLO_PLUS_CashAccount_Verify"_s).code, 0); // unregistered again
}

// Sets two different values so that a setter that keeps the first one would be noticed. The 7
// stays set afterwards, so tests that depend on the operator must set their own.
TEST(CurrentUserID, IsTheOperatorSetAtLogin)
{
    setCurrentUserID(42);
    EXPECT_EQ(CurrentUserID(), 42);
    setCurrentUserID(7);
    EXPECT_EQ(CurrentUserID(), 7);
}

TEST(XmlToRecordSet, EmptyTextGivesNoRecordsetAndARecordsetTextGivesItsRows)
{
    // Starts with a real recordset, so the null expected after the call proves that empty text
    // clears the argument rather than leaving it alone.
    RecordsetPtr recordset = Recordset::create();
    XmlToRecordSet(u"", recordset);
    EXPECT_EQ(recordset, nullptr);

    const QString text =
        recordsetText({{u"VC_CODE"_s, AdoType::VarWChar, 20}, {u"L_LEVEL"_s, AdoType::Integer}},
                      {{u"1002"_s, 1}, {u"100201"_s, 2}});
    XmlToRecordSet(text, recordset);
    ASSERT_NE(recordset, nullptr);
    ASSERT_EQ(recordset->recordCount(), 2);
    // Rows count from 1 and columns from 0: (2, 0) is the code of the second row, "100201", and
    // (2, 1) is its level, 2.
    EXPECT_EQ(recordset->valueAt(2, 0), Variant(u"100201"_s));
    EXPECT_EQ(recordset->valueAt(2, 1), Variant(2));
}

TEST(XmlToRecordSet, TextThatIsNotARecordsetRaisesAClearError)
{
    // An unfinished tag, plain text and well-formed XML that is no recordset: the last one shows
    // that parsing as XML is not enough.
    for (const QString& text : {u"<xml"_s, u"账套不存在"_s, u"<Param FundID=\"1\"/>"_s}) {
        SCOPED_TRACE(qPrintable(text));
        RecordsetPtr recordset;
        try {
            XmlToRecordSet(text, recordset);
            // Does not end the test, so the remaining texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const EXmlError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(recordset, nullptr);
    }
}

TEST(QueryRecordset, GivesTheResultTheHostsOwnTextAndTheRecordset)
{
    struct Case {
        const char* name;
        ScriptedBusinessService::Answer host;
        int status;
        QString errorText;
        // Expected row count. The -1 keeps a missing recordset apart from one that has no rows,
        // which would give 0.
        int rows; // -1: no recordset
    };
    const QString oneRow = recordsetText({{u"CC"_s, AdoType::VarWChar, 10}}, {{u"0"_s}});
    const Case cases[] = {
        {"a recordset", {2, oneRow, {}}, 2, {}, 1},
        {"no text", {0, {}, {}}, 0, {}, -1},
        {"a failure with a text", {-5, {}, u"无权查看该账套"_s}, -5, u"无权查看该账套"_s, -1},
        // The caller decides whether a failure without a text is shown: none is made up for it.
        {"a failure without a text", {-1, {}, {}}, -1, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBusinessService service;
        service.answerWith(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, [&](const QString&) { return c.host; });
        const BusinessAnswer answer =
            queryRecordset(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, u"<Param FundID=\"1\"/>"_s);
        EXPECT_EQ(answer.status, c.status);
        // Zero counts as success: the "no text" case has status 0 and succeeds although it brings
        // no recordset.
        EXPECT_EQ(answer.succeeded(), c.status >= 0);
        EXPECT_EQ(answer.errorText, c.errorText);
        EXPECT_EQ(answer.recordset ? int(answer.recordset->recordCount()) : -1, c.rows);
        ASSERT_EQ(service.calls().size(), 1u);
        EXPECT_EQ(service.calls()[0].paramXml, u"<Param FundID=\"1\"/>"_s);
    }
}

TEST(QueryRecordset, ATextThatIsNotARecordsetRaisesAClearError)
{
    ScriptedBusinessService service;
    service.answer(u"qeZEPLO_PLUS_CashAccount_List"_s, u"账套不存在"_s);
    // The unreadable text is expected as an exception, not as a status or errorText, so callers of
    // queryRecordset have to handle both ways of failing.
    EXPECT_THROW(queryRecordset(u"qeZEPLO_PLUS_CashAccount_List"_s, u"<Param/>"_s), EXmlError);
}

TEST(GetLibProcAddress, FindsEntriesOfTheHostLibrariesBesideIt)
{
    struct Case {
        QString library;
        const char* entry;
    };
    // The last row repeats an entry with the extension in capitals, so the case of the extension
    // must not matter.
    const Case present[] = {
        {u"qeCommon.dll"_s, "FillDictionaryToItems"},
        {u"qeCommon.dll"_s, "GetDatabaseDate"},
        {u"qeSkin.dll"_s, "SkinForm"},
        {u"qeSkin.dll"_s, "SkinDialogForm"},
        {u"qeSkin.DLL"_s, "SkinForm"},
    };
    for (const Case& c : present) {
        SCOPED_TRACE(c.entry);
        void* entry = GetLibProcAddress(c.library, c.entry);
        EXPECT_NE(entry, nullptr);
        EXPECT_EQ(GetLibProcAddress(c.library, c.entry), entry); // loaded once, same entry
    }
}

TEST(GetLibProcAddress, MissingLibrariesEntriesAndPathsGiveNull)
{
    struct Case {
        QString library;
        const char* entry;
    };
    // The rows with a folder in front name a library that the test above finds by its bare name,
    // so it is the path that must be refused, with either kind of slash. A null or empty entry
    // name gives null as well.
    const Case missing[] = {
        {u"qeCommon.dll"_s, "NoSuchEntry"}, {u"qeCommon.dll"_s, ""}, {u"qeCommon.dll"_s, nullptr},
        {u"qeAbsent.dll"_s, "SkinForm"},    {u""_s, "SkinForm"},     {u"../bin/qeSkin.dll"_s, "SkinForm"},
        {u"bin\\qeSkin.dll"_s, "SkinForm"},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(qPrintable(c.library));
        EXPECT_EQ(GetLibProcAddress(c.library, c.entry), nullptr);
    }
}

} // namespace
