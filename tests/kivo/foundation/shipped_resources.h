// A test fixture that makes a resource module current for each test (the shipped kivo.rsc unless
// a test sets another) and starts every test with an empty message-box record and script.
#pragma once

#include "host/ui/message_box_script.h"
#include "host/win32/string_resources.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

class ShippedResources : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    library_ = host::win32::LoadResourceLibrary(
        std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
    ASSERT_NE(library_, nullptr) << error;
    host::win32::SetResourceHandle(library_);
    host::ui::ResetMessageBoxes();
  }
  void TearDown() override {
    host::win32::FreeResourceLibrary(library_);
    host::win32::SetResourceHandle(nullptr);
    host::ui::ResetMessageBoxes();
  }

private:
  host::win32::HINSTANCE library_ = nullptr;
};
