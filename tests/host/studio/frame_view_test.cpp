// What the page is given to draw a modeless frame beside the document: the frame of the wizards'
// shape, shown, with its menu bar (states brought up to date as when a menu opens, each
// accelerator's key beside its item), its toolbar's pictures and tooltips, and a tree whose
// items carry their images from the picture they were cut from.
#include "host/studio/frame_view.h"

#include "host/ui/sample_frame.h"
#include "host/ui/toolkit_fixture.h"
#include "host/ui/tree_control.h"

#include <gtest/gtest.h>

namespace host::studio {
namespace {

using namespace host::ui;
using nlohmann::json;

const json *findKind(const json &window, const std::string &kind) {
  if (window.value("kind", "") == kind)
    return &window;
  if (!window.contains("children"))
    return nullptr;
  for (const json &child : window["children"])
    if (const json *found = findKind(child, kind))
      return found;
  return nullptr;
}

class FrameViewTest : public ToolkitTest {};

TEST_F(FrameViewTest, AShownFrameIsGivenWithItsMenuToolbarPicturesAndItemImages) {
  auto *controller = new sample::SampleController;
  auto *frame = new sample::SampleFrame;
  controller->setFrame(frame);
  ASSERT_TRUE(frame->LoadFrame(131)) << frame->GetCreateError();
  frame->layOutPanes();
  frame->InitialUpdateFrame(false);
  EXPECT_EQ(frameViews(), json::array()) << "a hidden frame is not drawn";
  frame->ShowWindow(SW_SHOW);

  CImageList images;
  ASSERT_TRUE(images.Create(131, 16, 0, 0xFFFFFF));
  CTreeCtrl tree;
  tree.Attach(GetDlgItem(frame->treeView->m_hWnd, 1663));
  tree.SetImageList(&images, TVSIL_NORMAL);
  tree.InsertItem("OPEN Files", 2, 2);
  RunIdlePass();

  const json frames = frameViews();
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0]["kind"], "frame");
  EXPECT_EQ(frames[0]["caption"], "Section builder");
  EXPECT_EQ(frames[0]["handle"], frame->m_hWnd);
  EXPECT_TRUE(isShownFrame(frame->m_hWnd));

  // Delete is disabled until something is selected, Up as nobody handles it; the keys come from
  // the accelerators.
  const json &edit = frames[0]["menu"][0];
  EXPECT_EQ(edit["text"], "&Edit");
  EXPECT_EQ(edit["items"][1], json::parse(R"({"text": "&Delete", "id": 4002, "key": "Delete",
                                             "disabled": true})"));
  EXPECT_EQ(edit["items"][2], json({{"separator", true}}));
  EXPECT_EQ(edit["items"][3]["items"][0],
            json::parse(R"({"text": "&Up", "id": 4003, "disabled": true})"));
  EXPECT_EQ(frames[0]["menu"][1]["items"][1]["key"], "Ctrl+Shift+N");

  const json *toolbar = findKind(frames[0]["window"], "toolbar");
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ((*toolbar)["imageList"], json::parse(R"({"width": 16, "height": 15, "images":
      [["bitmap131.png", 0], ["bitmap131.png", 1], ["bitmap131.png", 2], ["bitmap131.png", 3]]})"));
  EXPECT_EQ((*toolbar)["buttons"][0],
            json::parse(R"({"command": 4001, "image": 0, "tip": "Insert"})"));
  EXPECT_EQ((*toolbar)["buttons"][1],
            json::parse(R"({"command": 4002, "image": 1, "tip": "Delete", "disabled": true})"));
  EXPECT_EQ((*toolbar)["buttons"][2], json({{"separator", true}}));
  // A command whose string has no tooltip part shows none.
  EXPECT_EQ((*toolbar)["buttons"][3]["tip"], "");

  const json *shownTree = findKind(frames[0]["window"], "tree");
  ASSERT_NE(shownTree, nullptr);
  EXPECT_EQ((*shownTree)["items"], json::parse(R"([{"text": "OPEN Files", "image": 2}])"));
  tree.Detach();

  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(frameViews(), json::array());
}

} // namespace
} // namespace host::studio
