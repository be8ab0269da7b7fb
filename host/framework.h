// The host's framework: builds the services a host offers to its extensions (navigator,
// property inspector, help, tool manager, output window, main window, busy indicator, extension
// notifier) from a configuration that may leave any of them out, and the framework sink that
// finds them. The login service GdxLocal comes from elsewhere and is handed in as it is.
#pragma once

#include <memory>

#include "host/framework_windows.h"
#include "host/help_service.h"
#include "host/inspector.h"
#include "host/navigator.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/framework_sink.h"

struct FrameworkConfig {
  bool navigator = true;
  bool property_inspector = true;
  bool required_tool = true;
  bool help = true;
  bool tool_manager = true;
  bool output_window = true;
  bool main_window = true;
  bool busy_indicator = true;
  bool extension_notifier = true;
  ComPtr<IUnknown> gdx_local;  // FindService(kServiceGdxLocal) gives it; null: no such service
};

// Told about changes that an extension reports to the host: redraws the navigator and the
// inspector. It never passes the call on to an extension, so no notification loops back.
class ExtensionNotifier : public ComObject<ExtensionNotifier, IGdxExtPropNotify> {
 public:
  void Attach(Navigator* navigator, PropertyInspector* inspector) {
    navigator_ = navigator;
    inspector_ = inspector;
  }
  void Shutdown() { Attach(nullptr, nullptr); }

  HRESULT PropChanged(const GUID* object, LONG property) override;
  HRESULT ObjectDeleted(const GUID* object) override;

 private:
  ComPtr<Navigator> navigator_;
  ComPtr<PropertyInspector> inspector_;
};

class RequiredTool : public ComObject<RequiredTool, IZARRequiredTool> {};

class FrameworkSink : public ComObject<FrameworkSink, IZARFrameWorkSink> {
 public:
  struct Entry {
    GUID id;
    ComPtr<IUnknown> object;
  };
  void AddTool(REFGUID id, IUnknown* object) { tools_.push_back({id, object}); }
  void AddService(REFGUID id, IUnknown* object) { services_.push_back({id, object}); }
  void AddExtension(REFGUID id, IUnknown* object) { extensions_.push_back({id, object}); }
  void Shutdown();

  HRESULT FindTool(REFGUID tool, IUnknown** object) override;
  HRESULT FindService(REFGUID service, IUnknown** object) override;
  HRESULT FindFrameWorkExtension(REFGUID extension, IUnknown** object) override;
  HRESULT FindUtility(REFGUID utility, IUnknown** object) override;

 private:
  std::vector<Entry> tools_;
  std::vector<Entry> services_;
  std::vector<Entry> extensions_;
};

class Framework {
 public:
  static HRESULT Create(const FrameworkConfig& config, std::unique_ptr<Framework>* out);
  ~Framework() { Shutdown(); }
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  // Null for a service the configuration left out.
  IZARFrameWorkSink* sink() const { return sink_.Get(); }
  Navigator* navigator() const { return navigator_.Get(); }
  PropertyInspector* inspector() const { return inspector_.Get(); }
  HelpService* help() const { return help_.Get(); }
  ToolManager* tool_manager() const { return tool_manager_.Get(); }
  OutputWindow* output_window() const { return output_window_.Get(); }
  MainWindow* main_window() const { return main_window_.Get(); }
  BusyIndicator* busy_indicator() const { return busy_indicator_.Get(); }
  ExtensionNotifier* extension_notifier() const { return extension_notifier_.Get(); }
  RequiredTool* required_tool() const { return required_tool_.Get(); }
  IUnknown* gdx_local() const { return gdx_local_.Get(); }

  // Lets go of every extension object the services hold (nodes, shown objects), which hold
  // the framework sink in turn.
  void Shutdown();

 private:
  Framework() = default;

  ComPtr<FrameworkSink> sink_;
  ComPtr<Navigator> navigator_;
  ComPtr<PropertyInspector> inspector_;
  ComPtr<HelpService> help_;
  ComPtr<ToolManager> tool_manager_;
  ComPtr<OutputWindow> output_window_;
  ComPtr<MainWindow> main_window_;
  ComPtr<BusyIndicator> busy_indicator_;
  ComPtr<ExtensionNotifier> extension_notifier_;
  ComPtr<RequiredTool> required_tool_;
  ComPtr<IUnknown> gdx_local_;
};

// The framework that HostFramework objects created in this process serve; null: none, and
// HostFramework cannot be created.
void SetCurrentFramework(Framework* framework);
Framework* CurrentFramework();
