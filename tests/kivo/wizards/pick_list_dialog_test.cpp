// The Section Wizard's pick list driven by the scripted user: the choice it opens with, what
// leaving the list does to OK, and the double-click that picks and closes at once.
#include "host/ui/window_system.h"
#include "kivo/wizards/pick_list_dialog.h"
#include "kivo/wizards/wizard_fixture.h"

namespace kivo_test {
namespace {

using host::ui::HWND;
using host::ui::IDCANCEL;
using host::ui::IDOK;

// A pick list that fills itself, as the wizard does when it owns one.
class FilledPickList : public KivoPickListDialog {
public:
  explicit FilledPickList(std::vector<KivoString> names)
      : KivoPickListDialog(nullptr), names_(std::move(names)) {}
  bool OnInitDialog() override {
    KivoPickListDialog::OnInitDialog();
    for (const KivoString &name : names_)
      addChoice(name);
    preselect(names_.front());
    return true;
  }

private:
  std::vector<KivoString> names_;
};

// What the user sees each time the open dialog waits: whether OK is enabled, and the selected
// entry.
struct Seen {
  bool okEnabled;
  int selected;
  bool operator==(const Seen &) const = default;
  friend void PrintTo(const Seen &seen, std::ostream *out) {
    *out << (seen.okEnabled ? "OK" : "no OK") << " at " << seen.selected;
  }
};

class ObservingUser : public RecordingUser {
public:
  std::optional<host::ui::UserAction> nextAction(const host::ui::Prompt &prompt) override {
    if (prompt.kind == host::ui::PromptKind::Dialog)
      seen.push_back({host::ui::IsWindowEnabled(host::ui::GetDlgItem(prompt.dialog, IDOK)),
                      static_cast<int>(host::ui::SendMessage(
                          host::ui::GetDlgItem(prompt.dialog, KivoPickListDialog::kChoiceList),
                          host::ui::LB_GETCURSEL))});
    return RecordingUser::nextAction(prompt);
  }
  std::vector<Seen> seen;
};

class PickList : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    observer_ = std::make_shared<ObservingUser>();
    user_ = observer_;
    host::ui::SetUser(observer_);
  }
  // Runs the dialog over the names with the script; answers how it ended.
  int run(const std::string &actions) {
    script(actions);
    return dialog_.DoModal();
  }

  FilledPickList dialog_{{KivoString("Machine"), KivoString("Press"), KivoString("Lathe")}};
  std::shared_ptr<ObservingUser> observer_;
};

TEST_F(PickList, ItOpensWithTheFirstNameChosen) {
  EXPECT_EQ(run("enter"), IDOK);
  EXPECT_EQ(dialog_.chosenName(), KivoString("Machine"));
  EXPECT_EQ(observer_->seen, (std::vector<Seen>{{true, 0}}));
}

TEST_F(PickList, LeavingTheListForCancelTakesTheChoiceBackUntilAnEntryIsChosenAgain) {
  // Back in the list, Enter does nothing while OK is disabled; choosing an entry enables it.
  EXPECT_EQ(run("tab\nshift-tab\nenter\nchoose 1703 \"Lathe\"\nenter"), IDOK);
  EXPECT_EQ(dialog_.chosenName(), KivoString("Lathe"));
  EXPECT_EQ(observer_->seen,
            (std::vector<Seen>{{true, 0}, {false, 0}, {false, 0}, {false, 0}, {true, 2}}));
}

TEST_F(PickList, LeavingTheListForOkKeepsTheChoice) {
  EXPECT_EQ(run("shift-tab\nenter"), IDOK);
  EXPECT_EQ(dialog_.chosenName(), KivoString("Machine"));
  EXPECT_EQ(observer_->seen, (std::vector<Seen>{{true, 0}, {true, 0}}));
}

TEST_F(PickList, ADoubleClickPicksTheEntryAndClosesAtOnce) {
  EXPECT_EQ(run("double-click 1703 \"Press\""), IDOK);
  EXPECT_EQ(dialog_.chosenName(), KivoString("Press"));
  EXPECT_EQ(observer_->seen.size(), 1U);
}

TEST_F(PickList, CancelEndsWithoutAPickAndTheNextShowStartsAfresh) {
  EXPECT_EQ(run("choose 1703 \"Lathe\"\nclick \"Cancel\""), IDCANCEL);
  EXPECT_EQ(run("enter"), IDOK);
  EXPECT_EQ(dialog_.chosenName(), KivoString("Machine"));
}

} // namespace
} // namespace kivo_test
