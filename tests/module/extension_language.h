// Gives the extension's module state the built language library as its resources, the way
// start-up does, for tests that load strings without starting the whole module.
#pragma once

#include <gtest/gtest.h>

#include "module/extension_module.h"
#include "platform/modules/module.h"
#include "tests/support/bin_path.h"

class ExtensionLanguage {
 public:
  ExtensionLanguage() : library_(LoadLibrary(BinPath("Gatrix.ENU").c_str())) {
    ExtensionModuleState()->resource_handle = library_;
  }
  ~ExtensionLanguage() {
    ExtensionModuleState()->resource_handle = nullptr;
    if (library_ != nullptr) FreeLibrary(library_);
  }
  ExtensionLanguage(const ExtensionLanguage&) = delete;
  ExtensionLanguage& operator=(const ExtensionLanguage&) = delete;

  bool loaded() const { return library_ != nullptr; }

 private:
  HMODULE library_;
};

// A fixture whose tests run with the language library in place.
class ExtensionLanguageTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(language_.loaded()); }

 private:
  ExtensionLanguage language_;
};
