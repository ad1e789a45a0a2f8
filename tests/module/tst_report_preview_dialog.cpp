// The preview of the report in the module's main window over a real SQLite service: what each
// copy counts and shows after the maker's additions, removals and changes both ways, opened from
// the toolbar and from a grid's popup menu, printed, and exported to PDF (and failing to).
#include "MainWindowOnService.h"
#include "account_settings/ReportPreviewDialog.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TToolBar.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

using namespace mainwindow;

// The report as it reads: a line per paragraph, two blanks per step of indentation.
QStringList reportLines(const TFrmReportPreview& dialog)
{
    QStringList lines;
    for (QTextBlock block = dialog.Report()->begin(); block.isValid(); block = block.next())
        lines << QString(2 * block.blockFormat().indent(), u' ') + block.text();
    return lines;
}

// The pages of a PDF file; -1 when it is none.
int pdfPages(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return -1;
    static const QRegularExpression page(uR"(/Type\s*/Page[^s])"_s);
    return int(QString::fromLatin1(pdf).count(page));
}

// The verified copy: 10020101 and 1021 counted and shown, 102101 shown only. The maker's pending
// edits: 1002 is added with both switches, 10020102 with "显示", 102101 is removed and 1021
// loses "可用头寸".
class ReportPreviewOnService : public MainWindowOnService {
protected:
    void SetUp() override
    {
        MainWindowOnService::SetUp();
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"10020101"_s, u"1"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"1021"_s, u"1"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"102101"_s, u"2"_s);
        verifyAsChecker();
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"1002"_s, u"1"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Add"_s, u"10020102"_s, u"2"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Del"_s, u"102101"_s, u"2"_s);
        change(u"qeZEPLO_PLUS_CashAccount_Edt"_s, u"1021"_s, u"2"_s);
        open(u"checker"_s);
    }
    // Opens the preview from the toolbar.
    void preview(const std::function<void(TFrmReportPreview&)>& look)
    {
        withDialog<TFrmReportPreview>([this] { QTest::mouseClick(window->btnPreview, Qt::LeftButton); },
                                      look);
    }
    // Exports through the button, answering the save dialog with the path.
    void exportTo(TFrmReportPreview& dialog, const QString& path)
    {
        const ScopedModalHook chooseFile([&](QDialog& modal) {
            auto* chooser = qobject_cast<QFileDialog*>(&modal);
            if (!chooser)
                return chooseFile.passOn(modal);
            auto* name = chooser->findChild<QLineEdit*>(u"fileNameEdit"_s);
            EXPECT_NE(name, nullptr);
            if (name)
                name->setText(path);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dialog.btnExportPdf, Qt::LeftButton);
    }

    QTemporaryDir folder;
};
INSTANTIATE_TEST_SUITE_P(Sqlite, ReportPreviewOnService, testing::Values(TestBackend::Sqlite),
                         [](const testing::TestParamInfo<TestBackend>& info) {
                             return backendName(info.param);
                         });

const QStringList VerifiedReport = {
    u"报表预览"_s,
    u"账套 1 · 已复核表"_s,
    QString(),
    u"可用头寸（计入 2 个科目）"_s,
    u"  1002  银行存款（上级科目）"_s,
    u"    100201  活期存款（上级科目）"_s,
    u"      10020101  中国工商银行"_s,
    u"  1021  结算备付金"_s,
    QString(),
    u"显示（显示 3 个科目）"_s,
    u"  1002  银行存款（上级科目）"_s,
    u"    100201  活期存款（上级科目）"_s,
    u"      10020101  中国工商银行"_s,
    u"  1021  结算备付金"_s,
    u"    102101  上海证券交易所"_s,
};

const QStringList UnverifiedReport = {
    u"报表预览"_s,
    u"账套 1 · 未复核表"_s,
    QString(),
    u"可用头寸（计入 2 个科目）"_s,
    u"  1002  银行存款"_s,
    u"    100201  活期存款（上级科目）"_s,
    u"      10020101  中国工商银行"_s,
    QString(),
    u"显示（显示 4 个科目）"_s,
    u"  1002  银行存款"_s,
    u"    100201  活期存款（上级科目）"_s,
    u"      10020101  中国工商银行"_s,
    u"      10020102  中国建设银行"_s,
    u"  1021  结算备付金"_s,
};

TEST_P(ReportPreviewOnService, EachCopyReadsWithItsAccountsAndTotals)
{
    ASSERT_TRUE(window->btnPreview->isVisible());
    frame->pagecontrol1->SetActivePageIndex(0);
    preview([&](TFrmReportPreview& dialog) {
        EXPECT_EQ(dialog.Caption(), u"报表预览"_s);
        EXPECT_TRUE(dialog.rbVerified->isChecked()) << "the active tab's copy";
        EXPECT_EQ(dialog.LabelDesc->Caption(), u"已复核表：可用头寸计入 2 个科目，显示 3 个科目"_s);
        EXPECT_EQ(reportLines(dialog), VerifiedReport);
        EXPECT_TRUE(dialog.memReport->isReadOnly());

        QTest::mouseClick(dialog.rbUnverified, Qt::LeftButton);
        EXPECT_EQ(dialog.Table(), TAccountTable::Unverified);
        EXPECT_FALSE(dialog.rbVerified->isChecked());
        EXPECT_EQ(dialog.LabelDesc->Caption(), u"未复核表：可用头寸计入 2 个科目，显示 4 个科目"_s);
        EXPECT_EQ(reportLines(dialog), UnverifiedReport);

        QTest::mouseClick(dialog.rbVerified, Qt::LeftButton);
        EXPECT_EQ(reportLines(dialog), VerifiedReport);
    });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_P(ReportPreviewOnService, TheGridsPopupMenuOpensItOnItsTabsCopy)
{
    withDialog<TFrmReportPreview>([this] { clickMenuItem(TAccountTable::Unverified, u"报表预览"_s); },
                                  [](TFrmReportPreview& dialog) {
                                      EXPECT_TRUE(dialog.rbUnverified->isChecked());
                                      EXPECT_EQ(reportLines(dialog), UnverifiedReport);
                                  });
}

// After verifying, the verified copy reads as the unverified one did.
TEST_P(ReportPreviewOnService, AfterVerifyingTheVerifiedCopyReadsAsThePendingOneDid)
{
    QTest::mouseClick(window->btnVerify, Qt::LeftButton);
    settle();
    frame->pagecontrol1->SetActivePageIndex(0);
    preview([](TFrmReportPreview& dialog) {
        QStringList expected = UnverifiedReport;
        expected[1] = u"账套 1 · 已复核表"_s;
        EXPECT_EQ(reportLines(dialog), expected);
    });
}

TEST_P(ReportPreviewOnService, ExportWritesAPdfWithPages)
{
    const QString path = folder.filePath(u"报表.pdf"_s);
    preview([&](TFrmReportPreview& dialog) { exportTo(dialog, path); });
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_GE(pdfPages(written.readAll()), 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"报表.pdf"_s})
        << "nothing left beside it";
}

// A folder that cannot be: a plain file stands where it should be. The failure says so and
// leaves no file behind.
TEST_P(ReportPreviewOnService, AnExportThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    QFile plain(folder.filePath(u"plain.txt"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = folder.filePath(u"plain.txt/报表.pdf"_s);
    preview([&](TFrmReportPreview& dialog) { exportTo(dialog, path); });
    ASSERT_EQ(boxes.shown().size(), 1U);
    const MessageBoxRecorder::Shown& box = boxes.shown().front();
    EXPECT_EQ(box.caption, u"导出 PDF"_s);
    EXPECT_EQ(box.text,
              u"无法导出 PDF 文件 %1：路径中有一段不是文件夹"_s.arg(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"plain.txt"_s});
}

// The print dialog's printer prints the report; here it is a PDF printer writing to a file.
TEST_P(ReportPreviewOnService, PrintingGoesThroughThePrintDialog)
{
    const QString path = folder.filePath(u"printed.pdf"_s);
    preview([&](TFrmReportPreview& dialog) {
        bool asked = false;
        const ScopedModalHook answer([&](QDialog& modal) {
            auto* chooser = qobject_cast<QPrintDialog*>(&modal);
            EXPECT_NE(chooser, nullptr);
            if (!chooser)
                return int(QDialog::Rejected);
            asked = true;
            chooser->printer()->setOutputFormat(QPrinter::PdfFormat);
            chooser->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
        EXPECT_TRUE(asked);
    });
    QFile printed(path);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_GE(pdfPages(printed.readAll()), 1);
}

} // namespace
