// A fixture that loads the built language library and the sample resource module for the
// resource tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/modules/module.h"
#include "tests/support/bin_path.h"

class LanguageModules : public testing::Test {
 protected:
  void SetUp() override {
    english_ = LoadLibrary(BinPath("Gatrix.ENU").c_str());
    sample_ = LoadLibrary(BinPath("ResourceSample.ENU").c_str());
    ASSERT_NE(english_, nullptr);
    ASSERT_NE(sample_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(english_);
    FreeLibrary(sample_);
  }
  HMODULE english_ = nullptr;
  HMODULE sample_ = nullptr;
};
