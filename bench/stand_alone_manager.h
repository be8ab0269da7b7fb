// A stand-alone manager for the benchmarks that measure the manager's own work: the extension's
// classes linked in and registered in this process, its texts from the language library, the
// host's login object over a store in a folder, and the manager started as a host starts it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/registered_extension.h"
#include "host/gdx_local.h"
#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "module/extension_module.h"
#include "tests/manager/manager_test_access.h"
#include "tests/support/extension_classes.h"

// The extension's classes in this process and its language library, for the whole run.
inline bool PrepareExtension() {
  static ExtensionClasses classes;
  static const HMODULE language = [] {
    HMODULE library = LoadLibrary((BenchBinFolder() + "/Gatrix.ENU").c_str());
    ExtensionModuleState()->resource_handle = library;
    return library;
  }();
  return language != nullptr;
}

// A stand-alone manager started as a host starts it, logged in as the built-in administrator
// (who may give any password), over a store in a fresh folder; stopped when it goes.
class StandAloneManager {
 public:
  // A fresh folder, removed when the manager goes; or `home`, which is kept.
  explicit StandAloneManager(const std::string& home = {}) {
    if (home.empty()) {
      char folder[] = "/tmp/gatrix-bench-XXXXXX";
      if (mkdtemp(folder) == nullptr) return;
      home_ = folder;
      owns_home_ = true;
    } else {
      home_ = home;
    }
    GdxLocalOptions options;
    options.home = home_;
    options.user = "_Administrator";
    options.machine = "bench";
    options.server = "bench";
    options.audit_enabled = false;
    if (FAILED(GdxLocal::Create(options, &local_)) ||
        FAILED(ZARGatrix::CreateObject(&manager_))) {
      return;
    }
    local_->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get()));
    if (FAILED(manager_->Initialize(static_cast<IGdxConnect*>(local_.Get()))) ||
        FAILED(manager_->Initialize2())) {
      return;
    }
    started_ = ZARGatrixTestAccess::UserList(manager_.Get()) != nullptr &&
               ZARGatrixTestAccess::GroupList(manager_.Get()) != nullptr;
  }
  ~StandAloneManager() {
    if (manager_) manager_->Shutdown();
    if (local_) local_->Shutdown();
    manager_.Reset();
    local_.Reset();
    if (owns_home_) std::filesystem::remove_all(home_);
  }
  StandAloneManager(const StandAloneManager&) = delete;
  StandAloneManager& operator=(const StandAloneManager&) = delete;

  bool started() const { return started_; }
  ZARGatrix* manager() const { return manager_.Get(); }
  IZARACUserList_Priv* users() const { return ZARGatrixTestAccess::UserList(manager_.Get()); }
  IZARACGroupList_Priv* groups() const { return ZARGatrixTestAccess::GroupList(manager_.Get()); }
  GdxLocal* local() const { return local_.Get(); }

 private:
  std::string home_;
  bool owns_home_ = false;
  ComPtr<GdxLocal> local_;
  ComPtr<ZARGatrix> manager_;
  bool started_ = false;
};

