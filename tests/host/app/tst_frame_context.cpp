/*
 * Checks how the selected account set becomes the context text a frame asks for, and how the
 * verification switch is read from a system parameter. Where a business service is needed, a
 * ScriptedBusinessService is set up first with an answer or a failure for a method name; the code
 * under test reaches it without being handed it. Context texts are parsed back with TXMLOperator
 * instead of being compared as strings, so the order of attributes does not matter.
 */
#include "Qepubedit.h"
#include "Qexmloperate.h"
#include "app/FrameContext.h"
#include "app/VerificationSwitch.h"
#include "contract/PlugInContract.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/ModalHook.h"

#include <QMessageBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Attributes {
    Variant fundId, grant, verify, other;
};

// The empty path addresses the root element. An attribute that is not there comes back as an empty
// Variant, which the cases without Other rely on.
Attributes attributesOf(const QString& text)
{
    const TXMLOperator xml(text);
    return {xml.GetElementAttr({}, u"FundID"_s), xml.GetElementAttr({}, u"iGrant"_s),
            xml.GetElementAttr({}, u"Verify"_s), xml.GetElementAttr({}, u"Other"_s)};
}

TEST(ContextText, SetsTheThreeAttributesOnTheRoot)
{
    struct Case {
        const char* name;
        QString text;
        QString fundId;
        int grant;
        bool verify;
        QString root;
        Variant other;
    };
    const Case cases[] = {
        {"empty text starts from param", u""_s, u"101"_s, 13, true, u"<param"_s, Variant()},
        {"verification off", u""_s, u"7"_s, 0, false, u"<param"_s, Variant()},
        {"earlier attributes are kept, the three replaced",
         u"<ctx Other=\"x\" FundID=\"1\" iGrant=\"2\" Verify=\"0\"/>"_s, u"102"_s, 5, true, u"<ctx"_s,
         u"x"_s},
        {"a fund id that needs escaping", u""_s, u"a\"<&>"_s, 1, false, u"<param"_s, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = contextText(c.text, c.fundId, c.grant, c.verify);
        EXPECT_TRUE(text.contains(c.root)) << text.toStdString();
        const Attributes a = attributesOf(text);
        // Parsing undoes the escaping, so a fund id such as a"<&> must come back exactly as it
        // went in.
        EXPECT_EQ(a.fundId, Variant(c.fundId));
        // Attributes are read back as text, so the grant 13 is compared as the string "13".
        EXPECT_EQ(a.grant, Variant(QString::number(c.grant)));
        EXPECT_EQ(a.verify, Variant(c.verify ? u"1"_s : u"0"_s));
        EXPECT_EQ(a.other, c.other);
    }
}

// Builds the recordset the book list call answers with. The values of a row must follow the order
// of the columns: {102, 13} becomes 102, "102", "账套102", 13. An empty list still gives the four
// columns, but no rows.
QString bookListText(const std::vector<std::pair<int, int>>& idsAndGrants)
{
    std::vector<std::vector<Variant>> rows;
    for (const auto& [id, grant] : idsAndGrants)
        rows.push_back({id, QString::number(id), u"账套%1"_s.arg(id), grant});
    return recordsetText({{u"L_FUNDID"_s, AdoType::Integer},
                          {u"VC_CODE"_s, AdoType::VarWChar, 20},
                          {u"VC_NAME"_s, AdoType::VarWChar, 100},
                          {u"L_GRANT"_s, AdoType::Integer}},
                         rows);
}

TEST(FrameContext, AnswersFromTheSelectedAccountSet)
{
    ScriptedBusinessService service;
    service.answer(u"qeHost_BookList"_s, bookListText({{101, 1}, {102, 13}}));
    TqeComboBook selector;
    selector.SetBookType(u"基金账套"_s);
    const FrameContext context(selector, true);
    // A plain function pointer carries no object, so the context travels beside it as userData and
    // must outlive the calls.
    const TContextCallback callback = &FrameContext::callback; // what the frame is handed

    QString text;
    ASSERT_TRUE(callback(context.userData(), text));
    Attributes a = attributesOf(text);
    EXPECT_EQ(a.fundId, Variant(u"101"_s)); // the first set is selected at first
    EXPECT_EQ(a.grant, Variant(u"1"_s));
    EXPECT_EQ(a.verify, Variant(u"1"_s));

    ASSERT_TRUE(selector.SelectByID(u"102"_s));
    // Clearing the text keeps the first answer's attributes from passing for the second's. The
    // context is not rebuilt, so the answer has to follow the selection at the time of the call.
    text.clear();
    ASSERT_TRUE(callback(context.userData(), text));
    a = attributesOf(text);
    EXPECT_EQ(a.fundId, Variant(u"102"_s));
    EXPECT_EQ(a.grant, Variant(u"13"_s));
}

TEST(FrameContext, WithoutASelectedSetAnswersFalseAndLeavesTheText)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedBusinessService&)> script;
    };
    const Case cases[] = {
        {"the operator sees no set",
         [](ScriptedBusinessService& s) { s.answer(u"qeHost_BookList"_s, bookListText({})); }},
        {"the list cannot be fetched",
         [](ScriptedBusinessService& s) { s.fail(u"qeHost_BookList"_s, u"数据库不可用"_s); }},
    };
    // An empty list and a failed fetch must look the same to the frame: false, and no text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBusinessService service;
        c.script(service);
        TqeComboBook selector;
        const FrameContext context(selector, false);
        QString text;
        EXPECT_FALSE(FrameContext::callback(context.userData(), text));
        EXPECT_TRUE(text.isEmpty());
    }
}

TEST(VerificationSwitch, FollowsTheSystemParameterOfAccountSetZero)
{
    const auto paramText = [](const std::optional<QString>& value) {
        std::vector<std::vector<Variant>> rows;
        // No value gives a recordset without rows, which is a different case from one row holding
        // an empty string.
        if (value)
            rows.push_back({*value});
        return recordsetText({{u"VC_VALUE"_s, AdoType::VarWChar, 100}}, rows);
    };
    struct Case {
        const char* name;
        std::optional<QString> value;
        bool inForce;
    };
    // Both 2 and 1 count as in force, so the switch cannot be a plain comparison with 2.
    const Case cases[] = {
        {"2: verified by a second operator", u"2"_s, true},
        {"1: another integer still puts verification in force", u"1"_s, true},
        {"3: off", u"3"_s, false},
        {"missing: off", std::nullopt, false},
        {"not an integer: off", u"yes"_s, false},
        {"empty: off", u""_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBusinessService service;
        service.answer(u"Get_Account_SysParam"_s, paramText(c.value));
        EXPECT_EQ(readVerificationInForce(), c.inForce);
        // Must stop the test on a mismatch, because the lines below index the first call.
        ASSERT_EQ(service.calls().size(), 1u);
        const TXMLOperator param(service.calls()[0].paramXml);
        EXPECT_EQ(param.GetElementAttr({}, u"FundID"_s), Variant(u"0"_s));
        EXPECT_EQ(param.GetElementAttr({}, u"Param"_s), Variant(u"JCSZ_YHTCBKMSZSFFH"_s));
        EXPECT_EQ(param.GetElementAttr({}, u"Default"_s), Variant(u"3"_s));
        // Word for word the text the module's main window sends.
        EXPECT_EQ(service.calls()[0].paramXml,
                  uR"(<Param FundID="0" Param="JCSZ_YHTCBKMSZSFFH" Default="3" Desc=""/>)"_s);
    }
}

TEST(VerificationSwitch, AFailedReadIsShownAndTurnsVerificationOff)
{
    struct Case {
        const char* name;
        QString errorText;
        bool boxes;
    };
    const Case cases[] = {{"with a reason", u"参数表不可读"_s, true}, {"without a reason", u""_s, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBusinessService service;
        service.fail(u"Get_Account_SysParam"_s, c.errorText);
        QStringList shown;
        // Answers modal windows in place of a user and notes what they said. A window that is not
        // a message box is noted by its object name, so an unexpected dialog fails the comparison
        // too.
        const ScopedModalHook hook([&](QDialog& window) {
            auto* box = qobject_cast<QMessageBox*>(&window);
            shown.append(box ? box->windowTitle() + u'|' + box->text() : window.objectName());
            return int(QMessageBox::Ok);
        });
        EXPECT_FALSE(readVerificationInForce());
        // Verification ends up off in both cases; an empty reason merely shows no box.
        EXPECT_EQ(shown, c.boxes ? QStringList{u"获取参数|参数表不可读"_s} : QStringList{});
    }
}

} // namespace
