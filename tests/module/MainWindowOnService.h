#pragma once

#include "AccountFrameSupport.h"
#include "ModuleTestSupport.h"
#include "Qepubedit.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "qefaLib/BusinessService.h"
#include "tests/host/service/ServiceFixture.h"
#include "ui/ActionUpdates.h"
#include "ui/ModalHook.h"
#include "ui/TPopupMenu.h"

#include <QDialog>
#include <QMenu>
#include <functional>
#include <utility>

// The module's main window on account set 1 of the service fixture (real SQLite), opened as one
// of its operators, with what the checker's tools need: the maker's changes made as the host
// takes them, a dialog opened by a click and read through the modal hook, and the grids' popup
// menus clicked as a person does.
namespace mainwindow {

using namespace Qt::StringLiterals;

inline void settle()
{
    processPostedEvents();
    runActionUpdates();
}

class MainWindowOnService : public ServiceFixture {
protected:
    void TearDown() override
    {
        delete window;
        registerBusinessService(nullptr);
        setCurrentUserID(0);
        ServiceFixture::TearDown();
    }

    void open(const QString& operatorName)
    {
        delete std::exchange(window, nullptr);
        SqlBusinessService& service = as(operatorName);
        registerBusinessService(&service);
        setCurrentUserID(*service.operatorId());
        std::int32_t status = -1;
        window = static_cast<TFrmZEPLO_PLUS*>(SHOW_ZEPLO_PLUS(u"", 0, &status));
        ASSERT_EQ(status, 0);
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        window->cbztbh->SelectByID(u"1"_s); // the maker's first set is the other one
        settle();
        frame = window->findChild<TFramZEPLO_PLUS_List*>();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->FundID(), u"1"_s);
    }
    // A change of the unverified copy by the maker, straight to the host.
    void change(const QString& method, const QString& code, const QString& type)
    {
        const CallOutcome outcome = call(u"maker"_s, method, changeParams(1, code, type, u"0"_s));
        ASSERT_GE(outcome.code, 0) << outcome.error.toStdString();
    }
    void verifyAsChecker()
    {
        const CallOutcome outcome =
            call(u"checker"_s, u"qeZEPLO_PLUS_CashAccount_Verify"_s, verifyParams(1, u"1"_s));
        ASSERT_GE(outcome.code, 0) << outcome.error.toStdString();
    }

    // A right click on the account cell of the tab's first row, then a click on the item of the
    // grid's popup menu with that caption.
    void clickMenuItem(TAccountTable table, const QString& caption)
    {
        frame->pagecontrol1->SetActivePageIndex(table == TAccountTable::Verified ? 0 : 1);
        TDBGridEh* grid = frame->ItemsFrame(table)->DBGridEh1;
        const QPoint point = grid->mapTo(window, grid->CellRect(1, 1).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, point);
        QMenu* menu = frame->ItemsFrame(table)->PopupMenu1->QtMenu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) == caption) // a shortcut follows a tab
                item = action;
        }
        ASSERT_NE(item, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
        settle();
    }

    TFrmZEPLO_PLUS* window = nullptr;
    TFramZEPLO_PLUS_List* frame = nullptr;
    MessageBoxRecorder boxes;
};

} // namespace mainwindow
