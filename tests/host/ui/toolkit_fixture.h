// The toolkit tests' fixture: the test layouts as the current resource library, a clean window
// table, and a script installed as the user.
#pragma once

#include "host/ui/dialog.h"
#include "host/ui/message_box_script.h"
#include "host/ui/pickers.h"
#include "host/ui/user.h"
#include "host/win32/string_resources.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

class ToolkitTest : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    library_ = host::win32::LoadResourceLibrary(
        std::string(KIVO_SOURCE_DIR) + "/tests/host/ui/fixtures/dialogs.rsc", &error);
    ASSERT_NE(library_, nullptr) << error;
    host::win32::SetResourceHandle(library_);
    host::ui::ResetWindows();
    host::ui::ResetMessageBoxes();
    host::ui::ResetPickers();
  }
  void TearDown() override {
    host::ui::ResetWindows();
    host::ui::ResetMessageBoxes();
    host::ui::ResetPickers();
    host::win32::SetResourceHandle(nullptr);
    host::win32::FreeResourceLibrary(library_);
  }

  // Installs the script as the user; the test fails at once when it does not parse.
  std::shared_ptr<host::ui::ScriptedUser> script(std::string_view text) {
    std::string error;
    auto user = host::ui::ScriptedUser::fromText(text, error);
    EXPECT_NE(user, nullptr) << error;
    if (!user)
      user = std::make_shared<host::ui::ScriptedUser>();
    host::ui::SetUser(user);
    return user;
  }

private:
  host::win32::HINSTANCE library_ = nullptr;
};
