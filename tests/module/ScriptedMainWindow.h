/*
 * Puts the main window on a host whose replies are plain data, so that a case only has to describe
 * the host's state. A HostState is turned into one recordset for each host method the window's
 * cases use, then the window is created, shown and given time to build its frames. The order is
 * fixed: answers first, then creation, then events and action updates, because each step reads
 * what the one before it left. The remaining helpers read the result back: the recorded calls as
 * method names, the columns of a grid, and the frames held by the window.
 */
#pragma once

#include "ModuleTestSupport.h"
#include "Qepubedit.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "grid/TDBGridEh.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/ActionUpdates.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload must stay in the global
// namespace, where QString lives. Moved into mainwindowtest it would be ignored and failures would
// lose the quoted text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

// The module's main window as SHOW_ZEPLO_PLUS makes it, shown offscreen, on a scripted host: what
// the host answers (its verification parameter, the operator's rights, the pending edits, the
// account sets) is set per case, and its calls are recorded.
namespace mainwindowtest {

using namespace Qt::StringLiterals;

inline const QString ListMethod = u"qeZEPLO_PLUS_CashAccount_List"_s;

// The operator logged in to the host in the scripted cases; 9 and 11 are others.
inline constexpr int Me = 7;
inline constexpr int Other = 9;
// Missing from the dictionary answer in script(), which names only Me and Other; the name of this
// operator comes from the pending-edit row alone.
inline constexpr int Third = 11;

inline FieldDef field(const char* name, AdoType type)
{
    // Text columns pass a size of 60 and the other types pass 0. The name is read as Latin-1, so
    // it cannot hold the Chinese text used in the values.
    return nullableField(QString::fromLatin1(name), type, type == AdoType::VarWChar ? 60 : 0);
}

// What the scripted host says.
struct HostState {
    // An empty optional gives a recordset without rows, which is not the same as a row holding an
    // empty string.
    std::optional<QString> parameter = u"2"_s; // none: the host has no such parameter
    int grant = 12;
    bool differ = true;
    std::optional<int> editor; // of the pending edits
    // Each entry must be numeric, as script() also uses it as the integer id: "101" becomes id
    // 101, code "101" and name "基金101", while text that is no number would get id 0.
    QStringList sets = {u"101"_s, u"102"_s};
};

// The answers are built from the values host has at this moment; changing the HostState afterwards
// has no effect until script() runs again.
inline void script(ScriptedBusinessService& service, const HostState& host)
{
    std::vector<std::vector<Variant>> parameter;
    if (host.parameter)
        parameter.push_back({*host.parameter});
    service.answer(u"Get_Account_SysParam"_s,
                   recordsetText({field("VC_VALUE", AdoType::VarWChar)}, parameter));
    std::vector<std::vector<Variant>> books;
    for (const QString& set : host.sets)
        books.push_back({Variant(set.toInt()), Variant(set), Variant(u"基金"_s + set), Variant(host.grant)});
    service.answer(u"qeHost_BookList"_s,
                   recordsetText({field("L_FUNDID", AdoType::Integer), field("VC_CODE", AdoType::VarWChar),
                                  field("VC_NAME", AdoType::VarWChar), field("L_GRANT", AdoType::Integer)},
                                 books));
    service.answer(u"qeHost_Dictionary"_s,
                   recordsetText({field("VC_KEY", AdoType::VarWChar), field("VC_TEXT", AdoType::VarWChar)},
                                 {{QString::number(Me), u"张三"_s}, {QString::number(Other), u"李四"_s}}));
    // One fixed top-level account of set 101, whatever host.sets contains, so cases with other
    // sets still get this row.
    service.answer(ListMethod,
                   recordsetText({field("VC_CODE", AdoType::VarWChar), field("VC_Name", AdoType::VarWChar),
                                  field("vc_parent", AdoType::VarWChar), field("L_Level", AdoType::Integer),
                                  field("L_Leaf", AdoType::Integer), field("l_fundid", AdoType::Integer),
                                  field("XZ", AdoType::VarWChar), field("XS", AdoType::VarWChar)},
                                 {{u"1002"_s, u"银行存款"_s, QString(), 0, 1, 101, u"1"_s, u"1"_s}}));
    service.answer(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s,
                   recordsetText({field("CC", AdoType::Integer)}, {{host.differ ? 1 : 0}}));
    std::vector<std::vector<Variant>> editor;
    std::vector<std::vector<Variant>> holder;
    // Both answers about pending edits come from the same field and agree: without an editor both
    // have no rows, with one the first gives the id and the second adds the name and a fixed start
    // time. An id other than Me or Other gets the third name.
    if (host.editor) {
        editor.push_back({*host.editor});
        const QString name = *host.editor == Me ? u"张三"_s : *host.editor == Other ? u"李四"_s : u"王五"_s;
        holder.push_back({*host.editor, name, TDateTime::fromParts(2026, 5, 1, 9, 30)});
    }
    service.answer(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s,
                   recordsetText({field("vc_llr", AdoType::Integer)}, editor));
    service.answer(u"qeHost_PendingEdit"_s, recordsetText({field("L_OPERATOR", AdoType::Integer),
                                                           field("VC_OPERATOR", AdoType::VarWChar),
                                                           field("D_SINCE", AdoType::DBTimeStamp)},
                                                          holder));
}

// Keeps the order of the calls and their repeats, so comparing with a list checks sequence and
// count together.
inline QStringList methods(const std::vector<ScriptedBusinessService::Call>& calls)
{
    QStringList names;
    for (const ScriptedBusinessService::Call& call : calls)
        names.append(call.method);
    return names;
}

inline bool hasColumn(TDBGridEh* grid, const QString& fieldName)
{
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        // Letter case is ignored because the host's own field names mix it, as in VC_CODE and
        // VC_Name.
        if (grid->Columns().Items(i)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class MainWindow : public testing::Test {
protected:
    MainWindow() { setCurrentUserID(Me); }
    ~MainWindow() override
    {
        // Runs before the members are destroyed, so a message box opened while the window closes
        // is still answered by boxes. Deleting null is harmless when create() never ran.
        delete window;
        setCurrentUserID(0);
    }

    void create()
    {
        // Starts at a value other than success, so the 0 checked below must have been written by
        // the call.
        std::int32_t status = -1;
        window = static_cast<TFrmZEPLO_PLUS*>(SHOW_ZEPLO_PLUS(u"", 0, &status));
        ASSERT_EQ(status, 0);
    }
    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The frame is made by a posted message, so events are handled first; the action updates
        // then see the finished frame.
        processPostedEvents();
        runActionUpdates();
    }
    // The frame of the selected node.
    TFramZEPLO_PLUS_List* frame() const
    {
        // Null when no node is selected, and also when the selected node has no frame set.
        const auto* node = static_cast<TYwlbNode*>(window->tvYwlb->Selected());
        return node ? node->ListFrame.data() : nullptr;
    }
    QList<TFramZEPLO_PLUS_List*> frames() const
    {
        // Limited to direct children, so a frame nested deeper in the window would not be counted.
        return window->findChildren<TFramZEPLO_PLUS_List*>(Qt::FindDirectChildrenOnly);
    }

    MessageBoxRecorder boxes;
    TFrmZEPLO_PLUS* window = nullptr;
};

class ScriptedWindow : public MainWindow {
protected:
    void open(const HostState& host)
    {
        // Comes before create(), so that requests made while the window is being built already
        // find their answers.
        script(service, host);
        create();
        show();
    }
    ScriptedBusinessService service;
};

} // namespace mainwindowtest
