#pragma once

#include "ui/TForm.h"

#include <QChar>

class TBevel;
class TBitBtn;
class TImage;
class TLabel;
class TPanel;

// The common frame of the module's dialogs: a head strip, a foot strip with an OK and a Cancel
// button, a tab order that follows the controls' positions, and the host's dialog skin. Never shown
// on its own: dialogs derive from it.
//
// Layout (client 429 x 322, dialog border, button-face colour, font "宋体" 12 pixels):
// PanelFoot at the bottom (41 high) holds BBtnOK "确定" and BBtnCancel "取消" (Esc, modal result
// Cancel); BBtnOK has no modal result of its own, a descendant gives it one. PanelHead at the top
// (25 high) holds the hidden ImageTool and LabelTitle, LabelDesc (a descendant's text), imgbg and
// lblSubTitleBottomLine, a grey one-pixel line along its bottom. Bevel1 and Bevel2 are hidden lines
// under the head and above the foot.
//
// Creation runs OnCreate once, after the whole layout is built; every showing runs OnShow. Both are
// bound to FormCreate and FormShow; a descendant that binds its own handlers runs these first.
class TBaseDialogForm : public TForm {
    Q_OBJECT
public:
    explicit TBaseDialogForm(QObject* AOwner);
    ~TBaseDialogForm() override;

    TPanel* PanelFoot = nullptr;
    TBitBtn* BBtnOK = nullptr;
    TBitBtn* BBtnCancel = nullptr;
    TPanel* PanelHead = nullptr;
    TImage* ImageTool = nullptr;
    TLabel* LabelTitle = nullptr;
    TLabel* LabelDesc = nullptr;
    TImage* imgbg = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TLabel* lblSubTitleBottomLine = nullptr;

    TNotifyEvent OnCreate;

    // Gives ImageTool the module's tool picture when it has none, sorts the tab order and skins the
    // dialog (without the host's skin library, or while the shared settings block is not attached,
    // the dialog stays as it is).
    void FormCreate(QObject* Sender);
    // Hides LabelTitle, ImageTool, Bevel1 and Bevel2 and redraws the window.
    void FormShow(QObject* Sender);
    // For descendants that attach it to their key presses (none here does): Enter moves the focus
    // to the next control, as Tab does, unless a multi-line editor takes it; the characters
    // " & ' < > are swallowed in an edit box. A swallowed key becomes 0.
    void FormKeyPress(QObject* Sender, QChar& Key);
    // Numbers the tab order of the form's own windowed children (not of those inside panels) from
    // top to bottom and, at one top, from left to right.
    void SortTabOrder();

protected:
    // For descendants: builds this layout and binds the handlers but runs nothing, so that the
    // descendant can build its own layout and then run DoCreate.
    struct Descendant {};
    TBaseDialogForm(QObject* AOwner, const QString& name, Descendant);
    // Runs OnCreate; a descendant calls it once, at the end of its constructor.
    void DoCreate();

private:
    void buildLayout();
};
