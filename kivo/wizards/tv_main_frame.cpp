/*
 * Builds the wizard's frame from two nested splitters, with the tree and the schema list side by
 * side above the edit pane, and connects it to its controller. Commands go to the controller
 * first, and it also decides which of them are enabled. OnCreateClient sets the view pointers that
 * layoutPanes and onSize depend on; OnDestroy clears them and the controller pointer, after
 * telling the controller that its frame is gone. Handlers therefore test these pointers before
 * use. Resizing keeps the panes' current proportions rather than the initial ones.
 */
#include "kivo/wizards/tv_main_frame.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/wizards/section_wizard.h"
#include "kivo/wizards/tv_edit_form_view.h"
#include "kivo/wizards/tv_list_form_view.h"
#include "kivo/wizards/tv_tree_form_view.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace host::ui;

namespace {

constexpr int kMinimumPane = 10;

// A dialog or pop-up that the frame owns or parents, as opposed to another top-level window.
bool isOwnPopup(HWND frame, HWND other) {
  if (other == 0 || other == frame)
    return false;
  // A dialog is a top-level window and not a child, so it is recognised by its owner or parent.
  return IsChildOrSelf(frame, other) || GetOwner(other) == frame ||
         host::ui::GetParent(other) == frame;
}

} // namespace

// Defined here because destroying closingController needs the complete KivoSectionWizard type.
TVMainFrame::~TVMainFrame() = default;

void TVMainFrame::deleteWithFrame(std::unique_ptr<KivoSectionWizard> closing) {
  // Ownership is taken before the window goes, because OnDestroy still calls the controller if the
  // frame points to one. No member is used after DestroyWindow.
  closingController = std::move(closing);
  DestroyWindow();
}

int TVMainFrame::OnCreate(CCreateContext *context) {
  // A result of -1 from here makes the creation of the window fail.
  if (CFrameWnd::OnCreate(context) == -1)
    return -1;
  if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
      !toolBar.LoadToolBar(kSectionWizardFrameResource)) {
    createError_ = toolBar.GetLoadError();
    return -1;
  }
  static const UINT indicators[] = {ID_SEPARATOR};
  if (!statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !statusBar.SetIndicators(indicators, 1))
    return -1;
  // The new flags are added to the present style, which keeps the CBRS_TOP given at creation.
  toolBar.SetBarStyle(toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  return 0;
}

bool TVMainFrame::OnCreateClient(CCreateContext *context) {
  // The order matters: the inner splitter is a child of the outer one and takes the id of its cell
  // (0, 0), which makes it the upper pane. The views come last, and the first failure skips the
  // remaining steps.
  if (!outerSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
      !innerSplitter.CreateStatic(&outerSplitter, 1, 2, WS_CHILD | WS_VISIBLE,
                                  static_cast<UINT>(outerSplitter.IdFromRowCol(0, 0))) ||
      !innerSplitter.CreateView(0, 0, RuntimeClass<TVTreeFormView>(), {0, 0}, context) ||
      !innerSplitter.CreateView(0, 1, RuntimeClass<TVListFormView>(), {0, 0}, context) ||
      !outerSplitter.CreateView(1, 0, RuntimeClass<TVEditFormView>(), {0, 0}, context)) {
    // An error already recorded is kept; otherwise the inner splitter's text goes before the outer
    // one's.
    if (createError_.empty())
      createError_ = !innerSplitter.GetCreateError().empty() ? innerSplitter.GetCreateError()
                                                             : outerSplitter.GetCreateError();
    return false;
  }
  treeView = dynamic_cast<TVTreeFormView *>(innerSplitter.GetPane(0, 0));
  listView = dynamic_cast<TVListFormView *>(innerSplitter.GetPane(0, 1));
  editView = dynamic_cast<TVEditFormView *>(outerSplitter.GetPane(1, 0));
  if (treeView == nullptr || listView == nullptr || editView == nullptr)
    return false;
  treeView->setFrame(this);
  listView->setFrame(this);
  editView->setFrame(this);
  innerSplitter.SetActivePane(0, 0);
  return true;
}

// Sets the starting proportions, 80 to 20 for the rows and 70 to 30 for the columns. A client area
// of 1000 by 600 asks for rows of 480 and 120 and columns of 700 and 300.
bool TVMainFrame::layoutPanes() {
  RECT client;
  GetClientRect(&client);
  const int width = client.width();
  const int height = client.height();
  outerSplitter.SetRowInfo(0, height * 8 / 10, kMinimumPane);
  outerSplitter.SetRowInfo(1, height * 2 / 10, kMinimumPane);
  outerSplitter.SetColumnInfo(0, width, kMinimumPane);
  outerSplitter.RecalcLayout();
  innerSplitter.SetRowInfo(0, height, kMinimumPane);
  innerSplitter.SetColumnInfo(0, width * 7 / 10, kMinimumPane);
  innerSplitter.SetColumnInfo(1, width * 3 / 10, kMinimumPane);
  innerSplitter.RecalcLayout();
  RecalcLayout();
  if (treeView == nullptr || listView == nullptr)
    return false;
  // The images wait until the panes have their sizes, because the schema list makes its column as
  // wide as the list is at that moment.
  treeView->attachImages();
  if (!listView->attachImages()) {
    errorMessage(kMsgWizardColumnFailed);
    return false;
  }
  return true;
}

bool TVMainFrame::OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) {
  // Only what the controller does not handle goes on to the frame's own routing.
  if (controller != nullptr && controller->OnCmdMsg(id, code, extra, info))
    return true;
  return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

void TVMainFrame::OnActivate(UINT state, HWND other) {
  // A hidden frame, or a frame that gets its activation back from its own dialog, only does what
  // every frame does.
  if (!IsWindowVisible() || controller == nullptr || isOwnPopup(m_hWnd, other)) {
    CFrameWnd::OnActivate(state, other);
    return;
  }
  // The controller hears of the deactivation before the base class handles it.
  if (state == WA_INACTIVE) {
    controller->onFrameDeactivated();
    CFrameWnd::OnActivate(state, other);
    return;
  }
  // The controller may hand over to another document's wizard.
  if (controller->onFrameActivated() != 0)
    return;
  // Reached only when onFrameActivated returned 0; after any other result the base class does not
  // see this activation.
  CFrameWnd::OnActivate(state, other);
}

void TVMainFrame::OnClose() {
  // A visible frame with a controller is not closed here but leaves the closing to the controller;
  // a hidden one, or one without a controller, closes like any other frame.
  if (controller != nullptr && IsWindowVisible()) {
    // The controller leaves its list; the frame must not be touched through it from here on.
    controller->onFrameClose();
    return;
  }
  CFrameWnd::OnClose();
}

void TVMainFrame::OnDestroy() {
  // The controller must drop its pointer first, while the frame can still reach it.
  if (controller != nullptr)
    controller->setFrame(nullptr);
  controller = nullptr;
  treeView = nullptr;
  listView = nullptr;
  editView = nullptr;
  CFrameWnd::OnDestroy();
}

// The base class is not called, so the title is left to the controller.
void TVMainFrame::OnUpdateFrameTitle(bool) {
  if (controller != nullptr)
    controller->followDocumentName();
}

// This and the update handlers below disable their command when there is no controller, as after
// OnDestroy; the null test stands first so that the controller is not called then.
void TVMainFrame::onUpdateInsertOpen(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertOpen());
}
void TVMainFrame::onUpdateInsertDisplay(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertDisplay());
}
void TVMainFrame::onUpdateInsertRepeat(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertRepeat());
}
void TVMainFrame::onUpdateInsertLimit(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertLimit());
}
void TVMainFrame::onUpdateInsertOmit(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertOmit());
}
void TVMainFrame::onUpdateInsertOtherwise(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canInsertOtherwise());
}
void TVMainFrame::onUpdateModify(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canModify());
}
void TVMainFrame::onUpdateDelete(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canDelete());
}
void TVMainFrame::onUpdateUseSelectedItem(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canUseSelectedItem());
}
void TVMainFrame::onUpdateGoUp(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canGoUp());
}
void TVMainFrame::onUpdateExport(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canExport());
}
void TVMainFrame::onUpdateExpandAll(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canExpandAll());
}
void TVMainFrame::onUpdateReload(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canReload());
}
void TVMainFrame::onUpdateShowProblems(CCmdUI *state) {
  state->Enable(controller != nullptr && controller->canShowProblems());
}

namespace {

// The sizes of a splitter's rows or columns as they are laid out now.
std::vector<int> trackSizes(const host::ui::CSplitterWnd &splitter, bool columns) {
  // The splitter writes each size straight into the vector; the minimum is fetched only because
  // the call returns both.
  const int count = columns ? splitter.GetColumnCount() : splitter.GetRowCount();
  std::vector<int> sizes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int minimum = 0;
    if (columns)
      splitter.GetColumnInfo(i, sizes[static_cast<std::size_t>(i)], minimum);
    else
      splitter.GetRowInfo(i, sizes[static_cast<std::size_t>(i)], minimum);
  }
  return sizes;
}

// The splitter's tracks share the room its own window has (less the gaps between them) in the
// proportions of the sizes, and are laid out. The room is the splitter's, not the frame's: the
// frame's bars take some of the frame's height, and a share of that would push the last track
// out of sight.
void shareRoom(host::ui::CSplitterWnd &splitter, bool columns, const std::vector<int> &sizes) {
  // Sizes of 480 and 120 in a room of 900 become 480 * 900 / 600 = 720 and 120 * 900 / 600 = 180.
  long total = 0;
  for (const int size : sizes)
    total += size;
  // A total of 0 gives no proportions and would be a division by zero below, so the splitter stays
  // as it is.
  if (total <= 0 || sizes.empty())
    return;
  RECT client;
  splitter.GetClientRect(&client);
  const int gaps = SPLITTER_GAP * static_cast<int>(sizes.size() - 1);
  // A window smaller than its gaps counts as having no room, which keeps the shares from going
  // negative.
  const long room = std::max((columns ? client.width() : client.height()) - gaps, 0);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // The multiplication comes first: 480 / 600 in whole numbers would already be 0.
    const auto share = static_cast<int>(sizes[i] * room / total);
    if (columns)
      splitter.SetColumnInfo(static_cast<int>(i), share, kMinimumPane);
    else
      splitter.SetRowInfo(static_cast<int>(i), share, kMinimumPane);
  }
  splitter.RecalcLayout();
}

} // namespace

host::ui::LRESULT TVMainFrame::onSize(host::ui::WPARAM, host::ui::LPARAM) {
  // Sizes can arrive before the views exist and after OnDestroy has cleared them; there are no
  // panes to share out then.
  if (treeView == nullptr || listView == nullptr) {
    RecalcLayout();
    return 0;
  }
  // The shares are taken before the new size lays the splitters out with their old sizes.
  const std::vector<int> rows = trackSizes(outerSplitter, false);
  const std::vector<int> columns = trackSizes(innerSplitter, true);
  // The frame's layout resizes the outer splitter. Its rows are shared out before the inner
  // columns because the inner splitter lies in the upper row, and its room is measured from its
  // own window.
  RecalcLayout();
  shareRoom(outerSplitter, false, rows);
  shareRoom(innerSplitter, true, columns);
  return 0;
}

// A hidden frame does not follow the document's selection.
host::ui::LRESULT TVMainFrame::onDocumentReread(host::ui::WPARAM, host::ui::LPARAM) {
  if (controller != nullptr && IsWindowVisible())
    controller->followDocumentSelection();
  return 0;
}

const MessageMap *TVMainFrame::GetMessageMap() const {
  // The map is built once, on the first call, on top of the base class's map. The updateCommand
  // entries only enable or disable; the commands themselves reach the controller through OnCmdMsg.
  static const MessageMap map =
      MessageMap(CFrameWnd::GetMessageMap())
          .on(host::ui::WM_SIZE, &TVMainFrame::onSize)
          .on(host::ui::WM_DOCUMENTREREAD, &TVMainFrame::onDocumentReread)
          .updateCommand(wizard_command::kInsertOpen, &TVMainFrame::onUpdateInsertOpen)
          .updateCommand(wizard_command::kInsertDisplay, &TVMainFrame::onUpdateInsertDisplay)
          .updateCommand(wizard_command::kInsertRepeat, &TVMainFrame::onUpdateInsertRepeat)
          .updateCommand(wizard_command::kInsertLimit, &TVMainFrame::onUpdateInsertLimit)
          .updateCommand(wizard_command::kInsertOmit, &TVMainFrame::onUpdateInsertOmit)
          .updateCommand(wizard_command::kInsertOtherwise, &TVMainFrame::onUpdateInsertOtherwise)
          .updateCommand(wizard_command::kModify, &TVMainFrame::onUpdateModify)
          .updateCommand(wizard_command::kDelete, &TVMainFrame::onUpdateDelete)
          .updateCommand(wizard_command::kUseSelectedItem, &TVMainFrame::onUpdateUseSelectedItem)
          .updateCommand(wizard_command::kUpOneLevel, &TVMainFrame::onUpdateGoUp)
          .updateCommand(wizard_command::kExport, &TVMainFrame::onUpdateExport)
          .updateCommand(wizard_command::kExpandAll, &TVMainFrame::onUpdateExpandAll)
          .updateCommand(wizard_command::kReload, &TVMainFrame::onUpdateReload)
          .updateCommand(wizard_command::kShowProblems, &TVMainFrame::onUpdateShowProblems);
  return &map;
}
