// TVMainFrame: the Section Wizard's window. Made from resource 131 (menu, toolbar, accelerators,
// icon), it holds a toolbar, a one-pane status bar and two static splitters: the tree view and the
// schema list view side by side above the text view. It offers every command to its controller
// before handling it, enables the commands by the controller's answers, and leaves activation
// and a visible frame's closing to the controller. The toolkit's idle pass after every
// dispatched message brings the toolbar up to date, so each frame keeps only its own state.
#pragma once

#include "host/ui/frame.h"
#include "host/ui/splitter.h"
#include "host/ui/status_bar.h"
#include "host/ui/toolbar.h"

#include <memory>

class KivoSectionWizard;
class TVTreeFormView;
class TVListFormView;
class TVEditFormView;

// The resource id of the wizard's menu, toolbar, accelerators, icon and title.
inline constexpr host::ui::UINT kSectionWizardFrameResource = 131;

// The commands of the wizard's menus, toolbar and views.
namespace wizard_command {
inline constexpr host::ui::UINT kDrop = 4007;
inline constexpr host::ui::UINT kReload = 4008;
inline constexpr host::ui::UINT kShowProblems = 4009;
inline constexpr host::ui::UINT kExport = 4013;
inline constexpr host::ui::UINT kHelp = 4015;
inline constexpr host::ui::UINT kExpandAll = 4016;
inline constexpr host::ui::UINT kInsertOpen = 32000;
inline constexpr host::ui::UINT kInsertDisplay = 32001;
inline constexpr host::ui::UINT kInsertRepeat = 32002;
inline constexpr host::ui::UINT kInsertLimit = 32003;
inline constexpr host::ui::UINT kInsertOmit = 32004;
inline constexpr host::ui::UINT kInsertOtherwise = 32005;
inline constexpr host::ui::UINT kModify = 32010;
inline constexpr host::ui::UINT kDelete = 32011;
inline constexpr host::ui::UINT kUseSchemaEntry = 32835;
inline constexpr host::ui::UINT kUseSelectedItem = 32837;
inline constexpr host::ui::UINT kShowSelected = 32839;
inline constexpr host::ui::UINT kUpOneLevel = 32841;
inline constexpr host::ui::UINT kAbout = 57664;
} // namespace wizard_command

class TVMainFrame : public host::ui::CFrameWnd {
public:
  TVMainFrame() = default;
  ~TVMainFrame() override;

  // The back pointer, set by the controller (null once the controller is gone).
  void setController(KivoSectionWizard *wizard) { controller = wizard; }
  [[nodiscard]] KivoSectionWizard *getController() const { return controller; }
  // Closing from inside the frame's own close handler: the frame takes the controller, destroys
  // its window and deletes the controller with itself once its handlers have returned.
  void deleteWithFrame(std::unique_ptr<KivoSectionWizard> closing);

  // Sizes the panes 70:30 across and 80:20 down, then prepares the views' image lists and the
  // list's column; false (after message 40043) when the column cannot be made.
  bool layoutPanes();

  [[nodiscard]] TVTreeFormView *getTreeView() const { return treeView; }
  [[nodiscard]] TVListFormView *getListView() const { return listView; }
  [[nodiscard]] TVEditFormView *getEditView() const { return editView; }
  [[nodiscard]] host::ui::CToolBar &getToolBar() { return toolBar; }
  [[nodiscard]] host::ui::CStatusBar &getStatusBar() { return statusBar; }
  [[nodiscard]] host::ui::CSplitterWnd &getOuterSplitter() { return outerSplitter; }
  [[nodiscard]] host::ui::CSplitterWnd &getInnerSplitter() { return innerSplitter; }

  bool OnCmdMsg(host::ui::UINT id, int code, void *extra,
                host::ui::AFX_CMDHANDLERINFO *info) override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

protected:
  int OnCreate(host::ui::CCreateContext *context) override;
  bool OnCreateClient(host::ui::CCreateContext *context) override;
  void OnActivate(host::ui::UINT state, host::ui::HWND other) override;
  void OnClose() override;
  void OnDestroy() override;
  // The title follows the wizard's document through a Save As.
  void OnUpdateFrameTitle(bool addToTitle) override;

private:
  // A person sizing the window keeps each pane's share of it, so that no pane is squeezed out.
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM);
  // WM_DOCUMENTREREAD: the tree follows the document's selection.
  host::ui::LRESULT onDocumentReread(host::ui::WPARAM, host::ui::LPARAM);
  void onUpdateInsertOpen(host::ui::CCmdUI *state);
  void onUpdateInsertDisplay(host::ui::CCmdUI *state);
  void onUpdateInsertRepeat(host::ui::CCmdUI *state);
  void onUpdateInsertLimit(host::ui::CCmdUI *state);
  void onUpdateInsertOmit(host::ui::CCmdUI *state);
  void onUpdateInsertOtherwise(host::ui::CCmdUI *state);
  void onUpdateModify(host::ui::CCmdUI *state);
  void onUpdateDelete(host::ui::CCmdUI *state);
  void onUpdateUseSelectedItem(host::ui::CCmdUI *state);
  void onUpdateGoUp(host::ui::CCmdUI *state);
  void onUpdateExport(host::ui::CCmdUI *state);
  void onUpdateExpandAll(host::ui::CCmdUI *state);
  void onUpdateReload(host::ui::CCmdUI *state);
  void onUpdateShowProblems(host::ui::CCmdUI *state);

  KivoSectionWizard *controller = nullptr;
  std::unique_ptr<KivoSectionWizard> closingController;
  host::ui::CToolBar toolBar;
  host::ui::CStatusBar statusBar;
  host::ui::CSplitterWnd outerSplitter;
  host::ui::CSplitterWnd innerSplitter;
  TVTreeFormView *treeView = nullptr;
  TVListFormView *listView = nullptr;
  TVEditFormView *editView = nullptr;
};
