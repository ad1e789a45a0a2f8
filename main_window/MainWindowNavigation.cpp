/*
 * Fills the navigation tree and shows the list frame that belongs to the selected node. A frame is
 * created when its node is first selected, kept in the node and reused afterwards; the selection
 * then binds the toolbar to it and reloads its data. A rebuild drops the nodes but sets their
 * frames aside until a new frame is in place. The build counter tells a selection still under way
 * that its node is gone.
 */
#include "Qepubedit.h"
#include "Qestrutils.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "ui/TApplication.h"
#include "ui/TToolBar.h"

using namespace Qt::StringLiterals;

void TFrmZEPLO_PLUS::BuildNavigation()
{
    TTreeNodes& nodes = *tvYwlb->Items();
    const ScopedTreeUpdate update(nodes);
    // Collected before Clear, which takes away the nodes and with them the pointers to their
    // frames.
    for (TTreeNode* node : nodes.All()) {
        if (const auto& frame = static_cast<TYwlbNode*>(node)->ListFrame)
            m_leftOverFrames.append(frame);
    }
    ++m_navigationBuild;
    // Stays null during the build and is set last, so code run through cbztbhChange gets no first
    // node from a half-built tree.
    FFirstFrameNode = nullptr;
    m_buildFirstFrameNode = nullptr;
    nodes.Clear();
    AddFrameNode(QString(), u"头寸表科目"_s, 1, &SHOW_ZEPLO_PLUS_LIST);
    cbztbhChange(cbztbh);
    tvYwlb->FullExpand();
    if (TTreeNode* first = nodes.GetFirstNode())
        tvYwlb->SetTopItem(first);
    FFirstFrameNode = m_buildFirstFrameNode;
}

// A Path of "A|B" puts the node under group B, itself under A, adding the groups that are missing;
// a blank path puts it at the top level. Without a ShowProc nothing is added.
void TFrmZEPLO_PLUS::AddFrameNode(const QString& Path, const QString& Caption, std::int32_t FrameParam,
                                  TShowListProc ShowProc)
{
    if (!ShowProc)
        return;
    TYwlbNode* parent = nullptr;
    const QString path = Path.trimmed();
    if (!path.isEmpty()) {
        for (const QString& part : StrToArray(path, u"|"))
            parent = FindOrAddGroupNode(part, parent);
    }
    auto* node = tvYwlb->Items()->AddChild<TYwlbNode>(parent, Caption);
    node->SetImageIndex(2);
    node->SetSelectedIndex(3);
    node->FrameParam = FrameParam;
    node->ShowProc = ShowProc;
    if (!m_buildFirstFrameNode)
        m_buildFirstFrameNode = node;
}

TYwlbNode* TFrmZEPLO_PLUS::FindOrAddGroupNode(const QString& Text, TYwlbNode* Parent)
{
    QList<TTreeNode*> candidates;
    if (Parent) {
        for (int i = 0; i < Parent->Count(); ++i)
            candidates.append(Parent->Item(i));
    } else {
        // Without a parent the whole tree is searched, not just its top level. The loop below runs
        // backwards, so among equal texts the last one wins.
        candidates = tvYwlb->Items()->All();
    }
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        if ((*it)->Text() == Text)
            return static_cast<TYwlbNode*>(*it);
    }
    auto* group = tvYwlb->Items()->AddChild<TYwlbNode>(Parent, Text);
    group->SetImageIndex(1);
    group->SetSelectedIndex(1);
    return group;
}

void TFrmZEPLO_PLUS::tvYwlbChanging(QObject*, TTreeNode* Node, bool& AllowChange)
{
    const auto* node = static_cast<TYwlbNode*>(Node);
    // Group nodes have neither a ShowProc nor a frame, which keeps them from being selected.
    AllowChange = node && (node->ShowProc || node->ListFrame);
}

void TFrmZEPLO_PLUS::tvYwlbCollapsing(QObject*, TTreeNode*, bool& AllowCollapse)
{
    AllowCollapse = false;
}

void TFrmZEPLO_PLUS::tvYwlbChange(QObject*, TTreeNode* Node)
{
    if (!Node)
        return;
    auto* node = static_cast<TYwlbNode*>(Node);
    if (!node->ListFrame && node->ShowProc)
        createFrame(*node);

    // Other events run here, the user's among them; they may rebuild the tree, end the frame or
    // even the window.
    const QPointer<TFrmZEPLO_PLUS> alive(this);
    const int build = m_navigationBuild;
    TApplication::instance().ProcessMessages();
    // The order of the tests counts: a destroyed window has no counter left to read, and after a
    // rebuild node points to an object that Clear has removed.
    if (!alive || build != m_navigationBuild || !node->ListFrame)
        return;
    TFramZEPLO_PLUS_List& frame = *node->ListFrame;
    frame.BringToFront();
    // The buttons move to this frame's actions before the left-over frames, whose actions they may
    // still hold, are deleted.
    bindToolbar(frame);
    freeLeftOverFrames();
    frame.RefreshData();
}

void TFrmZEPLO_PLUS::createFrame(TYwlbNode& node)
{
    QWidget* made = node.ShowProc(this, node.FrameParam, &TFrmZEPLO_PLUS::GetContextXml,
                                  reinterpret_cast<std::intptr_t>(this));
    node.ListFrame = qobject_cast<TFramZEPLO_PLUS_List*>(made);
    if (!node.ListFrame) {
        delete made; // no frame of ours: nothing to bind or load
        return;
    }
    TFramZEPLO_PLUS_List& frame = *node.ListFrame;
    // The lambda reads m_statusListener at each call, so a listener set or replaced later is still
    // reached.
    frame.setStatusListener([this] {
        if (m_statusListener)
            m_statusListener();
    });
    frame.SetVerifyEnabled(IsVerifyEnabled());
    if (!frame.VerifyEnabled())
        return;
    // Has to follow SetVerifyEnabled, because modes are ignored while verification is off. With
    // vmUndo alone, acUnVerify stays hidden.
    frame.SetVerifyModes({vmUndo});
    frame.acVerify->OnUpdate = [this](QObject* sender) { VerifyActionUpdate(sender); };
    frame.acUndo->OnUpdate = [this](QObject* sender) { UndoActionUpdate(sender); };
    frame.acUndo->SetImageIndex(btnUndo->ImageIndex());
}

void TFrmZEPLO_PLUS::bindToolbar(TFramZEPLO_PLUS_List& frame)
{
    btnPreview->SetAction(frame.acReportPreview);
    btnRefresh->SetAction(frame.acRefresh);
    btnClose->SetAction(frame.acClose);
    if (frame.VerifyEnabled()) {
        btnReview->SetAction(frame.acReviewChanges);
        btnVerify->SetAction(frame.acVerify);
        btnUndo->SetAction(frame.acUndo);
    } else {
        btnReview->SetVisible(false);
        btnVerify->SetVisible(false);
        btnUndo->SetVisible(false);
    }
}

void TFrmZEPLO_PLUS::freeLeftOverFrames()
{
    // The pointer is null where a frame has already been destroyed, and delete then does nothing.
    for (const QPointer<TFramZEPLO_PLUS_List>& frame : std::as_const(m_leftOverFrames))
        delete frame.data();
    m_leftOverFrames.clear();
}

TFramZEPLO_PLUS_List* TFrmZEPLO_PLUS::selectedFrame() const
{
    // Null comes back both when nothing is selected and when the selected node has no frame.
    const auto* node = static_cast<TYwlbNode*>(tvYwlb->Selected());
    return node ? node->ListFrame.data() : nullptr;
}
