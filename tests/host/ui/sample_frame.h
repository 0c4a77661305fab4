// A frame of the shape the wizards build, for the frame tests: a controller that is a command
// target and no window, asked first for every command; a frame from resource 131 with a toolbar
// and a status bar, whose update handlers ask the controller's state; two splitters holding three
// form views; and a journal of who handled what.
#pragma once

#include "host/ui/data_exchange.h"
#include "host/ui/frame.h"
#include "host/ui/splitter.h"
#include "host/ui/status_bar.h"
#include "host/ui/toolbar.h"

#include <string>
#include <vector>

namespace sample {

using namespace host::ui;

// What the handlers did, in order; and how many frames and controllers were deleted.
struct Journal {
  static inline std::vector<std::string> lines;
  static inline int framesDeleted = 0;
  static inline int controllersDeleted = 0;
  static void clear() {
    lines.clear();
    framesDeleted = 0;
    controllersDeleted = 0;
  }
};

class SampleFrame;

// Handles commands only; when its frame is closed while visible it deletes itself, and its
// destructor destroys the frame (as an owner that removes it from its list would).
class SampleController : public CCmdTarget {
public:
  ~SampleController() override;
  void setFrame(SampleFrame *made);
  bool onFrameClose();

  SampleFrame *frame = nullptr;
  bool selected = false;
  bool showAll = false;

  [[nodiscard]] const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CCmdTarget::GetMessageMap())
                                      .command(4001, &SampleController::onInsert)
                                      .command(4002, &SampleController::onDelete)
                                      .command(4004, &SampleController::onShowAll);
    return &map;
  }

private:
  void onInsert() {
    selected = true;
    Journal::lines.push_back("controller 4001");
  }
  void onDelete() {
    selected = false;
    Journal::lines.push_back("controller 4002");
  }
  void onShowAll() { showAll = !showAll; }
};

class TreeForm : public CFormView {
public:
  TreeForm() : CFormView(136) {}
  [[nodiscard]] const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CFormView::GetMessageMap())
                                      .command(4010, &TreeForm::onSave);
    return &map;
  }

private:
  void onSave() { Journal::lines.push_back("tree view 4010"); }
};

class ListForm : public CFormView {
public:
  ListForm() : CFormView(137) {}
  [[nodiscard]] const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CFormView::GetMessageMap())
                                      .command(4010, &ListForm::onSave);
    return &map;
  }

private:
  void onSave() { Journal::lines.push_back("list view 4010"); }
};

class EditForm : public CFormView {
public:
  EditForm() : CFormView(139) {}
  std::string notes = "first notes";
  void DoDataExchange(CDataExchange *exchange) override { DDX_Text(exchange, 1008, notes); }
};

// A form whose layout names a class that does not exist.
class BrokenForm : public CFormView {
public:
  BrokenForm() : CFormView(140) {}
};

class SampleFrame : public CFrameWnd {
public:
  explicit SampleFrame(bool withPanes = true) : withPanes_(withPanes) {}
  ~SampleFrame() override { ++Journal::framesDeleted; }

  SampleController *controller = nullptr;
  CToolBar toolBar;
  CStatusBar statusBar;
  CSplitterWnd outer;
  CSplitterWnd inner;
  TreeForm *treeView = nullptr;
  ListForm *listView = nullptr;
  EditForm *editView = nullptr;
  bool closedByController = false;

  bool OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) override {
    if (controller != nullptr && controller->OnCmdMsg(id, code, extra, info))
      return true;
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
  }

  // The panes at 70:30 across and 80:20 down, as the wizard lays them out.
  void layOutPanes() {
    RECT client;
    GetClientRect(&client);
    const int width = client.width();
    const int height = host::ui::GetClientRect(outer.m_hWnd).height();
    outer.SetRowInfo(0, height * 8 / 10, 10);
    outer.SetRowInfo(1, height * 2 / 10, 10);
    outer.SetColumnInfo(0, width, 10);
    outer.RecalcLayout();
    inner.SetRowInfo(0, height, 10);
    inner.SetColumnInfo(0, width * 7 / 10, 10);
    inner.SetColumnInfo(1, width * 3 / 10, 10);
    inner.RecalcLayout();
  }

  [[nodiscard]] const MessageMap *GetMessageMap() const override {
    static const MessageMap map = MessageMap(CFrameWnd::GetMessageMap())
                                      .command(4001, &SampleFrame::onInsert)
                                      .command(4010, &SampleFrame::onSave)
                                      .command(4011, &SampleFrame::onNew)
                                      .updateCommand(4002, &SampleFrame::onUpdateDelete)
                                      .updateCommand(4004, &SampleFrame::onUpdateShowAll)
                                      .updateCommand(4020, &SampleFrame::onUpdateSelection);
    return &map;
  }

protected:
  int OnCreate(CCreateContext *context) override {
    if (CFrameWnd::OnCreate(context) == -1)
      return -1;
    if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !toolBar.LoadToolBar(131))
      return -1;
    static const UINT indicators[] = {ID_SEPARATOR, 4020};
    if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 2))
      return -1;
    toolBar.SetBarStyle(toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    return 0;
  }

  bool OnCreateClient(CCreateContext *context) override {
    if (!withPanes_)
      return true;
    if (!outer.CreateStatic(this, 2, 1) ||
        !inner.CreateStatic(&outer, 1, 2, WS_CHILD | WS_VISIBLE,
                            static_cast<UINT>(outer.IdFromRowCol(0, 0))) ||
        !inner.CreateView(0, 0, RuntimeClass<TreeForm>(), {300, 300}, context) ||
        !inner.CreateView(0, 1, RuntimeClass<ListForm>(), {100, 300}, context) ||
        !outer.CreateView(1, 0, RuntimeClass<EditForm>(), {400, 100}, context))
      return false;
    treeView = dynamic_cast<TreeForm *>(inner.GetPane(0, 0));
    listView = dynamic_cast<ListForm *>(inner.GetPane(0, 1));
    editView = dynamic_cast<EditForm *>(outer.GetPane(1, 0));
    inner.SetActivePane(0, 0);
    return true;
  }

  // Visible, the controller takes the close over and deletes itself, and the frame with it;
  // this handler still runs to its end afterwards.
  void OnClose() override {
    if (controller != nullptr && IsWindowVisible()) {
      controller->onFrameClose();
      closedByController = true;
      return;
    }
    CFrameWnd::OnClose();
  }

  void OnDestroy() override {
    if (controller != nullptr)
      controller->setFrame(nullptr);
    controller = nullptr;
    CFrameWnd::OnDestroy();
  }

private:
  void onInsert() { Journal::lines.push_back("frame 4001"); }
  void onSave() { Journal::lines.push_back("frame 4010"); }
  void onNew() { Journal::lines.push_back("frame 4011"); }
  void onUpdateDelete(CCmdUI *state) { state->Enable(controller != nullptr && controller->selected); }
  void onUpdateShowAll(CCmdUI *state) { state->SetCheck(controller != nullptr && controller->showAll); }
  void onUpdateSelection(CCmdUI *state) { state->Enable(controller != nullptr && controller->selected); }

  bool withPanes_;
};

inline SampleController::~SampleController() {
  ++Journal::controllersDeleted;
  if (frame != nullptr)
    frame->DestroyWindow();
}

inline void SampleController::setFrame(SampleFrame *made) {
  frame = made;
  if (made != nullptr)
    made->controller = this;
}

inline bool SampleController::onFrameClose() {
  delete this;
  return true;
}

} // namespace sample
