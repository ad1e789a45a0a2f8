/*
 * Builds the main window's controls in code and stores them in the form's members. From top to
 * bottom these are a toolbar, a panel with the account-set box and a red notice, a navigation tree
 * at the left and a legend bar at the bottom. The toolbar buttons and the legend labels come from
 * tables whose rows name the member to fill. Events of the box, the tree and the window, and two
 * messages, are forwarded to methods of the form, so buildLayout has to run before any code that
 * uses these members.
 */
#include "Qepubedit.h"
#include "main_window/NavigationImages.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "resources/ActionImages.h"
#include "ui/TImageList.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"
#include "ui/TToolBar.h"

#include <QApplication>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

// One toolbar entry. The empty caption alone makes it a separator; the image index of such a row
// (-1) is never read.
struct ButtonLayout {
    // A pointer to member, so that one loop can fill differently named fields of the form.
    TToolButton* TFrmZEPLO_PLUS::*member;
    QString name;
    QString caption; // empty for a separator
    int imageIndex;
};

// One legend entry, either a text or a plain colour field. A text row leaves width and color at 0
// and an invalid colour, since neither is read for it.
struct LegendLayout {
    TLabel* TFrmZEPLO_PLUS::*member;
    QString name;
    QString caption; // empty for a colour field
    int width;       // of a colour field
    QColor color;    // of a colour field
};

// The style's button face, asked once the application is there.
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

void TFrmZEPLO_PLUS::buildLayout()
{
    SetCaption(u"FrmZEPLO_PLUS"_s);
    SetClientSize(1104, 529);
    SetLayoutFont(u"宋体"_s, -13);
    SetColor(buttonFace());

    // Both image lists are created before the toolbar and the tree, which are handed the pointers
    // below.
    ImageList = new TImageList(this, u"ImageList"_s, 36, 34);
    // The pictures of the frames' actions, so that a button bound to an action shows the same.
    addActionImages(*ImageList);
    ilTreeView = new TImageList(this, u"ilTreeView"_s, 20, 20);
    addNavigationImages(*ilTreeView);

    ToolBar1 = new TToolBar(this, u"ToolBar1"_s);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetFlat(true);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonWidth(59);
    ToolBar1->SetButtonHeight(54);
    ToolBar1->SetAutoSize(true);
    ToolBar1->SetImages(ImageList);
    ToolBar1->SetEdgeBorders(ebBottom);
    // The numbers are positions in ImageList, so they depend on the order in which addActionImages
    // adds its pictures. The rows stand in the order in which the buttons are created.
    const ButtonLayout buttons[] = {
        {&TFrmZEPLO_PLUS::btnVerify, u"btnVerify"_s, u"复核"_s, 1},
        {&TFrmZEPLO_PLUS::btnUndo, u"btnUndo"_s, u"拒绝复核"_s, 2},
        {&TFrmZEPLO_PLUS::btn3, u"btn3"_s, QString(), -1},
        {&TFrmZEPLO_PLUS::btnRefresh, u"btnRefresh"_s, u"刷新"_s, 20},
        {&TFrmZEPLO_PLUS::btn4, u"btn4"_s, QString(), -1},
        {&TFrmZEPLO_PLUS::btnClose, u"btnClose"_s, u"关闭"_s, 3},
        {&TFrmZEPLO_PLUS::btn5, u"btn5"_s, QString(), -1},
        {&TFrmZEPLO_PLUS::btnReview, u"btnReview"_s, u"查看变更"_s, 21},
        {&TFrmZEPLO_PLUS::btnPreview, u"btnPreview"_s, u"报表预览"_s, 22},
    };
    for (const ButtonLayout& layout : buttons) {
        auto* button = new TToolButton(ToolBar1, layout.name);
        if (layout.caption.isEmpty()) {
            button->SetStyle(tbsSeparator);
        } else {
            button->SetCaption(layout.caption);
            button->SetImageIndex(layout.imageIndex);
        }
        // Separators are stored too, so btn3, btn4 and btn5 are valid pointers like the real
        // buttons.
        this->*layout.member = button;
    }

    Panel2 = new TPanel(this, u"Panel2"_s);
    Panel2->SetAlign(alTop);
    Panel2->SetHeight(42);
    Panel2->SetBevelOuter(bvNone);
    lblZTBH = new TLabel(Panel2, u"lblZTBH"_s);
    lblZTBH->SetCaption(u"账套"_s);
    // The caption is set first because the bounds reuse the label's own width and height.
    lblZTBH->SetBounds(8, 12, lblZTBH->Width(), lblZTBH->Height());
    cbztbh = new TqeComboBook(Panel2);
    cbztbh->setObjectName(u"cbztbh"_s);
    cbztbh->SetBookType(u"基金账套"_s);
    cbztbh->SetEntryID(0);
    cbztbh->SetShowEditButton(true);
    cbztbh->SetMultiSelect(false);
    cbztbh->SetItemHeight(16);
    cbztbh->setGeometry(36, 8, 190, 20);
    // Attached after the box is set up, so none of the calls above can run cbztbhChange while
    // lblDesc and the tree do not exist yet.
    cbztbh->OnChange = [this](QObject* sender) { cbztbhChange(sender); };
    lblDesc = new TLabel(Panel2, u"lblDesc"_s);
    // The font comes before the caption and the bounds, since the label's size depends on it.
    lblDesc->SetLayoutFont(u"宋体"_s, -12);
    lblDesc->SetFontColor(Qt::red);
    lblDesc->SetCaption(u"当前账套的未复核表已经有操作员修改，尚未复核，您不能修改"_s);
    lblDesc->SetBounds(274, 13, lblDesc->Width(), lblDesc->Height());

    Panel1 = new TPanel(this, u"Panel1"_s);
    Panel1->SetAlign(alLeft);
    Panel1->SetWidth(169);
    Panel1->SetCaption(u"导航栏"_s);
    Panel1->SetBevelOuter(bvNone);
    Panel3 = new TPanel(Panel1, u"Panel3"_s);
    Panel3->SetAlign(alTop);
    Panel3->SetHeight(35);
    Label1 = new TLabel(Panel3, u"Label1"_s);
    Label1->SetCaption(u"【寸头表科目设置列表】"_s);
    tvYwlb = new TTreeView(Panel1, u"tvYwlb"_s);
    tvYwlb->SetAlign(alClient);
    tvYwlb->SetImages(ilTreeView);
    tvYwlb->SetIndent(23);
    tvYwlb->SetReadOnly(true);
    tvYwlb->SetShowRoot(false);
    tvYwlb->OnChange = [this](QObject* sender, TTreeNode* node) { tvYwlbChange(sender, node); };
    // The allow flag is passed on by reference, so the form's method can refuse the change of
    // node; collapsing below works the same way.
    tvYwlb->OnChanging = [this](QObject* sender, TTreeNode* node, bool& allow) {
        tvYwlbChanging(sender, node, allow);
    };
    tvYwlb->OnCollapsing = [this](QObject* sender, TTreeNode* node, bool& allow) {
        tvYwlbCollapsing(sender, node, allow);
    };

    tbHint = new TToolBar(this, u"tbHint"_s);
    tbHint->SetAlign(alBottom);
    tbHint->SetHeight(18);
    tbHint->SetEdgeBorders(0); // an edge would push the texts below the bar's 18 pixels
    const QColor face = buttonFace();
    // The fields in the face colour match the window's background and act as gaps: Label8 and
    // Label2 together put 27 + 48 = 75 pixels between the two texts. Only Label31 shows a colour
    // of its own, the blue that the text after it explains.
    const LegendLayout legend[] = {
        {&TFrmZEPLO_PLUS::Label11, u"Label11"_s, QString(), 48, face},
        {&TFrmZEPLO_PLUS::Label31, u"Label31"_s, QString(), 27, Qt::blue},
        {&TFrmZEPLO_PLUS::Label32, u"Label32"_s, u"未复核表和已复核表该科目可用头寸设置有差异"_s, 0, {}},
        {&TFrmZEPLO_PLUS::Label8, u"Label8"_s, QString(), 27, face},
        {&TFrmZEPLO_PLUS::Label2, u"Label2"_s, QString(), 48, face},
        {&TFrmZEPLO_PLUS::Label5,
         u"Label5"_s,
         u"每个账套的未复核表只允许一个操作员修改，不允许修改人复核自己修改的未复核表。已复核表不允许修改"_s,
         0,
         {}},
    };
    for (const LegendLayout& layout : legend) {
        auto* label = new TLabel(tbHint, layout.name);
        if (layout.caption.isEmpty()) {
            // Without this the label would size itself to its empty caption instead of keeping the
            // given width.
            label->SetAutoSize(false);
            // A transparent label would not paint its colour.
            label->SetTransparent(false);
            label->SetColor(layout.color);
            // The height is 18 - 4 = 14 pixels. The position 0, 0 is only a start; the bar
            // arranges its labels.
            label->SetBounds(0, 0, layout.width, tbHint->Height() - 4);
        } else {
            label->SetCaption(layout.caption);
        }
        this->*layout.member = label;
    }
    // Done once after the loop, when the labels have their final captions and widths.
    tbHint->Realign();

    // The window's own handlers are attached last, so that whatever they reach among the controls
    // above already exists.
    OnShow = [this](QObject* sender) { FormShow(sender); };
    SetMessageHandler(SelectFirstNodeMessage,
                      [this](const TMessage& message) { WMSelectFirstNode(message); });
    SetMessageHandler(AccountSetChangedMessage,
                      [this](const TMessage& message) { WMAccountSetChanged(message); });
}
