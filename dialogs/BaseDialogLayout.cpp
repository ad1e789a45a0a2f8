/*
 * Creates the controls that the module's dialogs share and stores them in the form's public
 * pointers. The protected constructor runs it before binding any handler, so FormCreate, FormShow
 * and a descendant's own layout can use those pointers. What a descendant sets later, such as
 * another client size, replaces the values given here.
 */
#include "dialogs/Base_DlgForm.h"
#include "resources/ModuleBitmaps.h"
#include "ui/TBevel.h"
#include "ui/TButton.h"
#include "ui/TImage.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"

#include <QApplication>

using namespace Qt::StringLiterals;

void TBaseDialogForm::buildLayout()
{
    SetBorderStyle(bsDialog);
    SetClientSize(429, 322);
    SetColor(QApplication::palette().color(QPalette::Button));
    SetLayoutFont(u"宋体"_s, 12);

    PanelFoot = new TPanel(this, u"PanelFoot"_s);
    PanelFoot->SetBevelOuter(bvNone);
    PanelFoot->SetHeight(41);
    PanelFoot->SetAlign(alBottom);
    BBtnOK = new TBitBtn(PanelFoot, u"BBtnOK"_s);
    BBtnOK->SetBounds(222, 8, 85, 25);
    BBtnOK->SetCaption(u"确定"_s);
    BBtnOK->SetGlyph(dialogGlyph(DialogGlyph::Ok), 2);
    BBtnOK->SetTabOrder(0);
    BBtnCancel = new TBitBtn(PanelFoot, u"BBtnCancel"_s);
    // Both buttons are 85 wide and 19 apart (222 + 85 = 307, then 326); this one ends at 411, 18
    // short of the client width of 429.
    BBtnCancel->SetBounds(326, 8, 85, 25);
    BBtnCancel->SetCaption(u"取消"_s);
    BBtnCancel->SetCancel(true);
    BBtnCancel->SetModalResult(mrCancel);
    BBtnCancel->SetGlyph(dialogGlyph(DialogGlyph::Cancel), 2);
    BBtnCancel->SetTabOrder(1);

    PanelHead = new TPanel(this, u"PanelHead"_s);
    PanelHead->SetBevelOuter(bvNone);
    PanelHead->SetHeight(25);
    PanelHead->SetAlign(alTop);
    ImageTool = new TImage(PanelHead, u"ImageTool"_s);
    ImageTool->Hide();
    LabelTitle = new TLabel(PanelHead, u"LabelTitle"_s);
    LabelTitle->SetFontBold(true);
    LabelTitle->SetTransparent(true);
    LabelTitle->Hide();
    LabelDesc = new TLabel(PanelHead, u"LabelDesc"_s);
    // Moves the label only: its own current width and height are passed back.
    LabelDesc->SetBounds(56, 6, LabelDesc->Width(), LabelDesc->Height());
    LabelDesc->SetTransparent(true);
    imgbg = new TImage(PanelHead, u"imgbg"_s);

    Bevel1 = new TBevel(this, u"Bevel1"_s);
    Bevel1->SetShape(bsTopLine);
    Bevel1->SetHeight(1);
    Bevel1->SetAlign(alTop);
    Bevel1->Hide();
    Bevel2 = new TBevel(this, u"Bevel2"_s);
    Bevel2->SetShape(bsTopLine);
    Bevel2->SetHeight(1);
    Bevel2->SetAlign(alBottom);
    Bevel2->Hide();

    lblSubTitleBottomLine = new TLabel(PanelHead, u"lblSubTitleBottomLine"_s);
    // Turned off before the height is set, so that the label keeps its one pixel instead of
    // fitting its text.
    lblSubTitleBottomLine->SetAutoSize(false);
    lblSubTitleBottomLine->SetHeight(1);
    lblSubTitleBottomLine->SetAlign(alBottom);
    lblSubTitleBottomLine->SetColor(QColor(0x80, 0x80, 0x80));
}
