// The access-control manager started as the host starts it: the extension registered and
// loaded through the registry, the host's login object over a store in a fresh folder, the
// framework with all its services, and the manager initialized in framework mode with a user
// (alice, unless another is named) logged in. Shut down and let go of when it goes out of scope.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/registered_extension.h"
#include "host/framework.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_extension.h"
#include "idl/gatrix_classes.h"

class StartedManager {
 public:
  explicit StartedManager(const std::string& user = "alice") {
    if (!RegisterExtension()) return;
    char folder[] = "/tmp/gatrix-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    home_ = folder;
    GdxLocalOptions options;
    options.home = home_;
    options.user = user;
    options.machine = "bench";
    options.server = "bench";
    if (FAILED(GdxLocal::Create(options, &local_))) return;
    FrameworkConfig config;
    config.gdx_local = ComPtr<IUnknown>(static_cast<IGdxConnect*>(local_.Get()));
    if (FAILED(Framework::Create(config, &framework_))) return;
    SetCurrentFramework(framework_.get());
    if (FAILED(CreateInProcess(CLSID_ZARGatrix, &manager_))) return;
    local_->AddExtension(CLSID_ZARGatrix, manager_.Get());
    ComPtr<IGdxExtension> extension;
    if (FAILED(ComQuery(manager_.Get(), &extension))) return;
    HWND window = nullptr;
    if (framework_->main_window() != nullptr) framework_->main_window()->GetHwnd(&window);
    if (FAILED(extension->Initialize(framework_->sink(), static_cast<IGdxExtensions*>(local_.Get()),
                                     1, window)) ||
        FAILED(extension->Initialize2())) {
      return;
    }
    started_ = true;
  }
  ~StartedManager() {
    if (local_) local_->Shutdown();
    manager_.Reset();
    if (framework_) {
      framework_->Shutdown();
      SetCurrentFramework(nullptr);
      framework_.reset();
    }
    local_.Reset();
    CoFreeUnusedLibraries();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }
  StartedManager(const StartedManager&) = delete;
  StartedManager& operator=(const StartedManager&) = delete;

  bool started() const { return started_; }
  IUnknown* manager() const { return manager_.Get(); }

 private:
  std::string home_;
  ComPtr<GdxLocal> local_;
  std::unique_ptr<Framework> framework_;
  ComPtr<IUnknown> manager_;
  bool started_ = false;
};
