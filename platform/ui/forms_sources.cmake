# Forms, frames, controls, actions and menus. Their Q_OBJECT classes need moc.
target_sources(qeplatform PRIVATE
  ui/ActionLink.cpp
  ui/ActionUpdates.cpp
  ui/AlignLayout.cpp
  ui/ChildOrder.cpp
  ui/HandlerErrors.cpp
  ui/TAction.cpp
  ui/TActionList.cpp
  ui/TBevel.cpp
  ui/TButton.cpp
  ui/TClipboard.cpp
  ui/TComponent.cpp
  ui/TControl.cpp
  ui/TForm.cpp
  ui/TFrame.cpp
  ui/TImage.cpp
  ui/TImageList.cpp
  ui/TLabel.cpp
  ui/TMenuItem.cpp
  ui/TPageControl.cpp
  ui/TPanel.cpp
  ui/TPopupMenu.cpp
  ui/TScreen.cpp
  ui/TToolBar.cpp
  ui/TTreeView.cpp
  ui/WindowShortcuts.cpp
)
set_property(TARGET qeplatform PROPERTY AUTOMOC ON)
