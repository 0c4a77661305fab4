/*
 * Checks that a callback can be cloned, stored and called after the object it was cloned from is
 * gone. A Dialog keeps clones of two callbacks bound to one controller, and a press runs the bound
 * method, which adds a number to the controller's results. The test compares that vector as a
 * whole, so the order of the calls counts as well as their arguments.
 */
#include "kivo/foundation/callback.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Controller {
public:
  virtual ~Controller() = default;
  void ok(int *kind) { results.push_back(kind ? *kind : -100); }
  virtual void help(int *) { results.push_back(-2); }
  std::vector<int> results;
};

class SpecialController : public Controller {
public:
  void help(int *) override { results.push_back(-3); }
};

// A holder as components keep them: clones of what it was given, called on each event.
class Dialog {
public:
  Dialog(const KivoCallback &onOk, const KivoCallback &onHelp)
      : onOk(onOk.clone()), onHelp(onHelp.clone()) {}
  void pressOk(int kind) { onOk->call(&kind); }
  void pressHelp() { onHelp->call(nullptr); }

private:
  std::unique_ptr<KivoCallback> onOk;
  std::unique_ptr<KivoCallback> onHelp;
};

TEST(Callback, TheBaseAndTheSharedInstanceDoNothing) {
  int value = 7;
  KivoCallback::nullCallback().call(&value);
  KivoCallback::nullCallback().call(nullptr);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(&KivoCallback::nullCallback(), &KivoCallback::nullCallback());

  KivoCallback base;
  const std::unique_ptr<KivoCallback> clone = base.clone();
  EXPECT_NE(clone.get(), &base);
  clone->call(&value);
  EXPECT_EQ(value, 7);
}

TEST(Callback, ClonesOfBoundCallbacksOutliveTheOriginals) {
  SpecialController controller;
  // Both callbacks are temporaries that die at the end of this statement, so the presses below
  // reach the controller through the clones alone.
  Dialog dialog(KivoMemberCallback<Controller>(&controller, &Controller::ok),
                KivoMemberCallback<Controller>(&controller, &Controller::help));
  dialog.pressOk(4);
  dialog.pressHelp();

  KivoMemberCallback<Controller> direct(&controller, &Controller::ok);
  // A null argument is recorded as -100, which tells it apart from the 4 passed on by pressOk.
  direct.call(nullptr);
  // The virtual help runs the target's own override.
  EXPECT_EQ(controller.results, (std::vector<int>{4, -3, -100}));
}

} // namespace
