/*
 * Shows, prints and exports the report for one copy of the account set. Choosing a copy goes
 * through SetTable, which computes the preview from the frame's rows, updates the buttons and
 * totals, and has layOutReport build a fresh text document. Printing and PDF export both take that
 * same document from the view, so they give what was last laid out and do not read the frame's
 * rows again.
 */
#include "account_settings/ReportPreviewDialog.h"

#include "Qewinutils.h"
#include "core/SystemErrorText.h"
#include "ui/ModalHook.h"
#include "ui/SaveFileChooser.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

#include <QButtonGroup>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

const QString ExportCaption = u"导出 PDF"_s;
constexpr int IndentWidth = 16; // per level, in the document's units
const QColor ContextColor(0x80, 0x80, 0x80);

QString copyName(TAccountTable table)
{
    return table == TAccountTable::Verified ? u"已复核表"_s : u"未复核表"_s;
}

// Why a file operation failed, in Chinese where the system said why.
QString reason(const QFileDevice& file)
{
    // errno keeps its value from earlier calls, so a caller must set it to 0 before the file
    // operation; otherwise an old error could be reported here. When it is still 0, Qt's own text
    // is used.
    return errno != 0 ? systemErrorText(errno) : file.errorString();
}

// Appends paragraphs to a new document from its first, empty one on, as one edit: the
// document lays itself out once, not after every paragraph.
class ReportWriter {
public:
    // The edit block stays open for the writer's lifetime, so the document must outlive the
    // writer.
    explicit ReportWriter(QTextDocument& document) : m_cursor(&document) { m_cursor.beginEditBlock(); }
    ~ReportWriter() { m_cursor.endEditBlock(); }
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void add(const QString& text, const QTextCharFormat& format, int indent = 0)
    {
        // A new QTextDocument already holds one empty block. The first paragraph fills it;
        // inserting a block there would leave a blank line on top.
        if (!m_first)
            m_cursor.insertBlock();
        m_first = false;
        QTextBlockFormat block;
        block.setIndent(indent);
        // Set for every paragraph, even with indent 0, because insertBlock carries over the format
        // of the block before, and a heading would otherwise inherit the indent of the last
        // account line.
        m_cursor.setBlockFormat(block);
        m_cursor.insertText(text, format);
    }

private:
    QTextCursor m_cursor;
    bool m_first = true;
};

void writeSection(ReportWriter& writer, const QString& heading, const ReportPreview::Section& section)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    writer.add(QString(), {});
    writer.add(heading, bold);
    QTextCharFormat context;
    context.setForeground(ContextColor);
    // Account lines sit one step further in than their level, to stand below the heading: level 0
    // is indented by 16 units and level 2 by 48.
    for (const ReportPreview::Line& line : section.lines) {
        const QString text = line.code + u"  "_s + line.name;
        if (line.context)
            writer.add(text + u"（上级科目）"_s, context, line.level + 1);
        else
            writer.add(text, {}, line.level + 1);
    }
    if (section.lines.empty())
        writer.add(u"（无）"_s, context, 1);
}

} // namespace

// SetTable fills the widgets that buildLayout creates, so it has to come last. The frame is kept
// by reference and must outlive the dialog.
TFrmReportPreview::TFrmReportPreview(QObject* AOwner, const TFramZEPLO_PLUS_List& frame)
    : TBaseDialogForm(AOwner, u"FrmReportPreview"_s, Descendant{}), m_frame(frame)
{
    buildLayout();
    DoCreate();
    SetTable(frame.ActiveTable());
}

TFrmReportPreview::~TFrmReportPreview() = default;

void TFrmReportPreview::buildLayout()
{
    SetCaption(u"报表预览"_s);
    SetClientSize(560, 520);
    BBtnOK->SetVisible(false);
    BBtnCancel->SetCaption(u"关闭"_s);
    BBtnCancel->SetLeft(466);
    btnPrint = new TButton(PanelFoot, u"btnPrint"_s);
    btnPrint->SetCaption(u"打印"_s);
    btnPrint->SetBounds(10, 8, 85, 25);
    btnPrint->OnClick = [this](QObject* sender) { btnPrintClick(sender); };
    btnExportPdf = new TButton(PanelFoot, u"btnExportPdf"_s);
    btnExportPdf->SetCaption(u"导出 PDF"_s);
    btnExportPdf->SetBounds(105, 8, 85, 25);
    btnExportPdf->OnClick = [this](QObject* sender) { btnExportPdfClick(sender); };

    PanelCopy = new TPanel(this, u"PanelCopy"_s);
    PanelCopy->SetBevelOuter(bvNone);
    PanelCopy->SetHeight(30);
    PanelCopy->SetAlign(alTop);
    lblCopy = new TLabel(PanelCopy, u"lblCopy"_s);
    lblCopy->SetCaption(u"报表依据"_s);
    lblCopy->SetBounds(12, 9, lblCopy->Width(), lblCopy->Height());
    rbVerified = new QRadioButton(u"已复核"_s, PanelCopy);
    rbVerified->setObjectName(u"rbVerified"_s);
    rbVerified->setGeometry(80, 6, 80, 20);
    rbUnverified = new QRadioButton(u"未复核"_s, PanelCopy);
    rbUnverified->setObjectName(u"rbUnverified"_s);
    rbUnverified->setGeometry(170, 6, 80, 20);
    // The group is exclusive, so one click toggles both buttons. The handlers react only to the
    // button that goes on, which reads the chosen copy once per click.
    auto* choice = new QButtonGroup(PanelCopy);
    choice->setObjectName(u"grpCopy"_s);
    choice->addButton(rbVerified);
    choice->addButton(rbUnverified);
    connect(rbVerified, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetTable(TAccountTable::Verified);
    });
    connect(rbUnverified, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetTable(TAccountTable::Unverified);
    });

    memReport = new QTextEdit(this);
    memReport->setObjectName(u"memReport"_s);
    memReport->setReadOnly(true);
    setAlign(memReport, alClient);
}

void TFrmReportPreview::SetTable(TAccountTable table)
{
    // layOutReport and the suggested export name read m_table, so it is set before anything is
    // laid out.
    m_table = table;
    const Recordset* rows = m_frame.AllRows(table);
    // Without rows the preview is empty: both totals are 0 and each section shows its "（无）" line.
    m_preview = rows ? ReportPreview(*rows) : ReportPreview();
    // Checking the other button unchecks this one; the toggle that follows comes back here.
    const QSignalBlocker verified(rbVerified);
    const QSignalBlocker unverified(rbUnverified);
    (table == TAccountTable::Verified ? rbVerified : rbUnverified)->setChecked(true);
    LabelDesc->SetCaption(u"%1：可用头寸计入 %2 个科目，显示 %3 个科目"_s.arg(copyName(table))
                              .arg(m_preview.counted().taken)
                              .arg(m_preview.shown().taken));
    layOutReport();
}

void TFrmReportPreview::layOutReport()
{
    // A document of its own, given to the view when complete: one the view shows would be laid
    // out anew at every paragraph. The view frees the one it showed before.
    auto* document = new QTextDocument(memReport);
    document->setIndentWidth(IndentWidth);
    // Points, not pixels: the printer lays the report out at its own resolution.
    document->setDefaultFont(QFont(font().family(), 10));
    {
        // The inner scope ends the writer, and with it the edit block, before the document is
        // handed to the view.
        ReportWriter writer(*document);
        QTextCharFormat title;
        title.setFontWeight(QFont::Bold);
        title.setFontPointSize(14);
        writer.add(u"报表预览"_s, title);
        // Both values go into a single arg call, so a "%2" inside the first text is not taken for
        // a placeholder.
        writer.add(u"账套 %1 · %2"_s.arg(m_frame.FundID(), copyName(m_table)), {});
        writeSection(writer, u"可用头寸（计入 %1 个科目）"_s.arg(m_preview.counted().taken),
                     m_preview.counted());
        writeSection(writer, u"显示（显示 %1 个科目）"_s.arg(m_preview.shown().taken), m_preview.shown());
    }
    memReport->setDocument(document);
}

QTextDocument* TFrmReportPreview::Report() const
{
    // SetTable replaces the document and the view frees the old one, so the pointer must not be
    // kept across a change of copy.
    return memReport->document();
}

void TFrmReportPreview::btnPrintClick(QObject*)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Caption());
    // The dialog writes the user's choices into this printer object, which is then used for
    // printing; cancelling prints nothing.
    QPrintDialog chooser(&printer, this);
    chooser.setObjectName(u"dlgPrint"_s);
    if (execModal(chooser) == QDialog::Accepted)
        Report()->print(&printer);
}

void TFrmReportPreview::btnExportPdfClick(QObject*)
{
    const QString path = chooseFileToSave(
        this, {.caption = ExportCaption,
               .objectName = u"dlgExportPdf"_s,
               .nameFilter = u"PDF 文件 (*.pdf)"_s,
               .defaultSuffix = u"pdf"_s,
               .suggestedName = u"报表预览_%1_%2.pdf"_s.arg(m_frame.FundID(), copyName(m_table))});
    // An empty path means that no file was chosen, which is no error, so no message appears.
    if (path.isEmpty())
        return;
    const QString error = ExportPdf(path);
    if (!error.isEmpty())
        qeMsgBox(error, ExportCaption, MsgBoxFlags::IconStop);
}

QString TFrmReportPreview::ExportPdf(const QString& path) const
{
    const QString failed = u"无法导出 PDF 文件 %1："_s.arg(QDir::toNativeSeparators(path));
    // The printer writes to a file by its name and tells of no failure: it prints to a file of
    // ours, whose content then replaces the chosen file in one step.
    QTemporaryFile printed(QDir::tempPath() + u"/qe-report-XXXXXX.pdf"_s);
    errno = 0;
    if (!printed.open())
        return failed + reason(printed);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed.fileName());
    printer.setDocName(Caption());
    Report()->print(&printer);
    // Nothing has been read or written through this handle so far, so it reads from the start what
    // the printer wrote under the file's name.
    const QByteArray pdf = printed.readAll();
    // As the printer reports nothing, the content has to show whether it worked: an empty file, or
    // one without the PDF signature at its start, counts as failed, and the chosen file has not
    // been touched yet.
    if (!pdf.startsWith("%PDF"))
        return failed + u"未能生成 PDF"_s;
    QSaveFile file(path);
    // Printing may have left a value in errno, so it is cleared again for the second file.
    errno = 0;
    // The checks run in order and stop at the first failure. A short write counts as one, and
    // since commit is then not reached, QSaveFile drops what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return failed + reason(file);
    return {};
}
