#pragma once

#include "contract/PlugInContract.h"
#include "contract/VerificationParameter.h"
#include "contract/WorkStatus.h"
#include "ui/TForm.h"
#include "ui/TTreeView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class TFramZEPLO_PLUS_List;
class TImageList;
class TLabel;
class TPanel;
class TToolBar;
class TToolButton;
class TqeComboBook;

// A node of the navigation tree: a frame factory, the parameter handed to it, and the frame it
// made. A node without a factory is a group node. Destroying a node leaves its frame alone: the
// window owns the frames.
class TYwlbNode : public TTreeNode {
public:
    std::int32_t FrameParam = 0;
    TShowListProc ShowProc = nullptr;
    QPointer<TFramZEPLO_PLUS_List> ListFrame;
};

// The module's own window, created by SHOW_ZEPLO_PLUS and owned by the application object. It
// hosts the account-settings frame and adds the account-set selector, the toolbar that drives the
// frame's actions, the rule that enables verifying and rejecting, the pending-edit warning and a
// colour legend. The frame is made through the navigation tree (never shown to the user) the first
// time its node is selected, which a message the window posts to itself at each show does; the
// window then answers the frame's context callback from its selector.
//
// Verification follows the system parameter "JCSZ_YHTCBKMSZSFFH" of account set 0, read once at
// creation (contract/VerificationParameter.h): 3, missing or no integer switches it off and hides
// verify and reject; 2 enables them by the rights, the difference and the pending edits; any other
// value shows them always disabled. The warning lblDesc shows only with 2, only while the selected
// node holds a frame, and only for edits pending by another operator; its tooltip says who holds
// them and since when, as far as the host tells.
//
// Layout (1104 x 529, font "宋体" 13 pixels), top to bottom: ToolBar1 (btnVerify, btnUndo, btn3, btnRefresh,
// btn4, btnClose, then after the separator btn5 the added btnReview and btnPreview; images of ImageList,
// 36 x 34), Panel2 (lblZTBH, cbztbh, lblDesc), Panel1 on the left (Panel3 with Label1, tvYwlb over
// ilTreeView), tbHint at the bottom (the legend Label11, Label31, Label32, Label8, Label2, Label5); the
// frame fills the rest.
//
// btnReview, the frame's review of the pending changes, shows and hides with verify and reject and
// is always enabled: reading the changes needs no right. btnPreview, the frame's preview of the
// report, shows whether verification is in force or not.
//
// Messages: 0x463 selects the first frame node (posted by the window itself); 0x63A with the
// first parameter 9999 selects the account set whose id is the second (contract/PlugInContract.h).
//
// Rebuilding the tree leaves the frame on screen bound to the toolbar until a newly made frame
// takes its place; then the frames of earlier builds are freed, so shows never pile frames up.
//
// For a host that presents the window (IWorkStatus): the selector's account set and rights,
// and what the selected node's frame tells of its tabs; the listener hears whatever that frame
// announces.
class TFrmZEPLO_PLUS : public TForm, public IPlugInForm, public IWorkStatus {
    Q_OBJECT
    Q_INTERFACES(IPlugInForm IWorkStatus)
    Q_PROPERTY(bool IsVerifyEnabled READ IsVerifyEnabled)
public:
    // Runs FormCreate, which asks the host for the verification parameter; its errors pass on.
    explicit TFrmZEPLO_PLUS(QObject* AOwner);
    ~TFrmZEPLO_PLUS() override;

    // --- Components of the layout, owned by the window.
    TImageList* ImageList = nullptr;
    TImageList* ilTreeView = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* btnReview = nullptr;
    TToolButton* btnPreview = nullptr;
    TToolButton* btnVerify = nullptr;
    TToolButton* btnUndo = nullptr;
    TToolButton* btn3 = nullptr;
    TToolButton* btnRefresh = nullptr;
    TToolButton* btn4 = nullptr;
    TToolButton* btnClose = nullptr;
    TToolButton* btn5 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* lblZTBH = nullptr;
    TqeComboBook* cbztbh = nullptr;
    TLabel* lblDesc = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel3 = nullptr;
    TLabel* Label1 = nullptr;
    TTreeView* tvYwlb = nullptr;
    TToolBar* tbHint = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label31 = nullptr;
    TLabel* Label32 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label5 = nullptr;

    // Whether verification is in force: the parameter is not 3.
    bool IsVerifyEnabled() const { return verificationInForce(FVerifyParam); }

    // --- Handlers bound in the layout.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void tvYwlbChange(QObject* Sender, TTreeNode* Node);
    // Only nodes with a factory or a frame may be selected.
    void tvYwlbChanging(QObject* Sender, TTreeNode* Node, bool& AllowChange);
    // Collapsing is always refused.
    void tvYwlbCollapsing(QObject* Sender, TTreeNode* Node, bool& AllowCollapse);
    void cbztbhChange(QObject* Sender);

    // --- IPlugInForm. Counting references never frees the window.
    int QueryInterface(const QUuid& iid, void** object) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    std::int32_t PlugInStatus() override { return 0; }
    // Empties and refills the navigation tree; selects no node and makes no frame.
    void Rebuild() override { BuildNavigation(); }

    // --- IWorkStatus.
    WorkStatus status() override;
    void setStatusListener(std::function<void()> listener) override;

private:
    // The window's own message, posted to itself at each show.
    static constexpr std::uint32_t SelectFirstNodeMessage = 0x463;

    void buildLayout();
    void AdjustLayout();
    void BuildNavigation();
    void AddFrameNode(const QString& Path, const QString& Caption, std::int32_t FrameParam,
                      TShowListProc ShowProc);
    TYwlbNode* FindOrAddGroupNode(const QString& Text, TYwlbNode* Parent);
    void createFrame(TYwlbNode& node);
    void bindToolbar(TFramZEPLO_PLUS_List& frame);
    void freeLeftOverFrames();
    // The window's context callback; AUserData is the window.
    static bool GetContextXml(std::intptr_t AUserData, QString& AText);
    bool answerContext(QString& text);
    void VerifyActionUpdate(QObject* Sender);
    void UndoActionUpdate(QObject* Sender);
    void updateVerificationAction(QObject* sender, int right);
    void UpdateModifyWarning(bool Pending, std::int32_t Editor);
    void WMSelectFirstNode(const TMessage& Message);
    void WMAccountSetChanged(const TMessage& Message);
    // The frame of the selected node; none while no node is selected or its frame is not made.
    TFramZEPLO_PLUS_List* selectedFrame() const;

    std::int32_t FVerifyParam = VerificationOff;
    TYwlbNode* FFirstFrameNode = nullptr;
    TYwlbNode* m_buildFirstFrameNode = nullptr;
    // Counts the builds of the tree, so that a handler that let other events run can tell that
    // the node it held was destroyed meanwhile.
    int m_navigationBuild = 0;
    // Frames of nodes that a rebuild removed, freed once a new frame has taken their place.
    QList<QPointer<TFramZEPLO_PLUS_List>> m_leftOverFrames;
    // The account set and editor the warning's tooltip was last asked for.
    QString m_noteFundId;
    std::int32_t m_noteEditor = 0;
    std::function<void()> m_statusListener;
};
