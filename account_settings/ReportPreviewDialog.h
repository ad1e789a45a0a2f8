#pragma once

#include "account_settings/QeZEPLO_PLUS_List.h"
#include "account_settings/ReportPreview.h"
#include "dialogs/Base_DlgForm.h"

class QPagedPaintDevice;
class QRadioButton;
class QTextDocument;
class QTextEdit;
class TButton;
class TPanel;

// "报表预览": what the cash-position report takes from one copy of the frame's account set, as
// last loaded: the accounts it counts ("可用头寸") and the accounts it shows ("显示"), each an
// indented list in tree order with its total, ancestors that are not taken themselves greyed as
// context (ReportPreview). Read-only; made for one showing.
//
// rbVerified and rbUnverified choose the copy, at first the one of the frame's active tab. The
// report reads in memReport as it prints: btnPrint prints it through the print dialog, and
// btnExportPdf writes it as a PDF file chosen in a save dialog (both modal through execModal). A
// PDF is printed to a temporary file, then written beside the chosen one under a temporary name
// that it takes only when complete, so a failed export leaves no file and any earlier one as it
// was; the failure is shown.
//
// Layout (560 x 520): the base dialog's head (LabelDesc: the copy and both totals), PanelCopy
// below it (lblCopy, rbVerified "已复核", rbUnverified "未复核"), memReport filling the rest, and the
// foot (btnPrint "打印", btnExportPdf "导出 PDF", BBtnOK hidden, BBtnCancel "关闭").
class TFrmReportPreview : public TBaseDialogForm {
    Q_OBJECT
public:
    TFrmReportPreview(QObject* AOwner, const TFramZEPLO_PLUS_List& frame);
    ~TFrmReportPreview() override;

    TPanel* PanelCopy = nullptr;
    TLabel* lblCopy = nullptr;
    QRadioButton* rbVerified = nullptr;
    QRadioButton* rbUnverified = nullptr;
    QTextEdit* memReport = nullptr;
    TButton* btnPrint = nullptr;
    TButton* btnExportPdf = nullptr;

    TAccountTable Table() const { return m_table; }
    // Reads the copy from the frame and lays the report out anew.
    void SetTable(TAccountTable table);
    const ReportPreview& Preview() const { return m_preview; }
    // The report as shown, printed and exported.
    QTextDocument* Report() const;

    void btnPrintClick(QObject* Sender);
    void btnExportPdfClick(QObject* Sender);
    // Writes the report as PDF to the path; the error text, empty on success.
    QString ExportPdf(const QString& path) const;

private:
    void buildLayout();
    void layOutReport();

    const TFramZEPLO_PLUS_List& m_frame;
    TAccountTable m_table = TAccountTable::Verified;
    ReportPreview m_preview;
};
