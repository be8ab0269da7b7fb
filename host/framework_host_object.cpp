/*
 * Implements HostFramework, the object an extension creates by CLSID to reach the host's services.
 * When it is constructed it reads the process's current Framework once and copies each service
 * pointer into its own ComPtr, so it holds a reference to every service it serves for its whole
 * lifetime. Each getter then hands out its stored pointer through Hand without adding a reference.
 * A service the configuration left out is stored as null, and its getter succeeds with S_FALSE and
 * a null pointer. With no current framework, construction fails.
 */
#include "host/framework_host_object.h"

#include "host/framework.h"
#include "hostapi/host_framework.h"

namespace {

// A null out pointer gives E_POINTER. S_FALSE is a success code, so a caller that checks only
// FAILED sees an absent service as success and must test the pointer.
template <typename I, typename T>
HRESULT Hand(T* service, I** out) {
  if (out == nullptr) return E_POINTER;
  *out = service;  // not counted: the host framework object keeps the service alive
  return service != nullptr ? S_OK : S_FALSE;
}

class HostFramework : public ComObject<HostFramework, IHostFramework> {
 public:
  static constexpr bool kAggregatable = false;

  // The references taken here are what keep the uncounted pointers from Hand valid for as long as
  // the caller holds this object.
  HRESULT FinalConstruct() {
    Framework* f = CurrentFramework();
    if (f == nullptr) return E_FAIL;  // no host framework in this process
    sink_ = f->sink();
    navigator_ = f->navigator();
    inspector_ = f->inspector();
    help_ = f->help();
    tool_manager_ = f->tool_manager();
    output_window_ = f->output_window();
    main_window_ = f->main_window();
    busy_indicator_ = f->busy_indicator();
    // The configuration's required tool is not copied, so this object offers no getter for it.
    notifier_ = f->extension_notifier();
    login_ = f->gdx_local();
    return S_OK;
  }

  HRESULT GetFrameWorkSink(IZARFrameWorkSink** sink) override { return Hand(sink_.Get(), sink); }
  HRESULT GetNavigator(IZARNavigator** navigator) override {
    // The cast selects which interface of the service is handed out; navigator_ serves both
    // GetNavigator and GetNavigatorMenu through its two interfaces.
    return Hand(static_cast<IZARNavigator*>(navigator_.Get()), navigator);
  }
  HRESULT GetNavigatorMenu(IZARNavigatorMenu** menu) override {
    return Hand(static_cast<IZARNavigatorMenu*>(navigator_.Get()), menu);
  }
  HRESULT GetPropertyInspector(IZARPropertyDispatch** inspector) override {
    return Hand(static_cast<IZARPropertyDispatch*>(inspector_.Get()), inspector);
  }
  HRESULT GetHelp(IZARHelp** help) override {
    return Hand(static_cast<IZARHelp*>(help_.Get()), help);
  }
  HRESULT GetToolManager(IZARToolManager** tools) override {
    return Hand(static_cast<IZARToolManager*>(tool_manager_.Get()), tools);
  }
  HRESULT GetOutputWindow(IZAROutputWindow** output) override {
    return Hand(static_cast<IZAROutputWindow*>(output_window_.Get()), output);
  }
  HRESULT GetMainWindow(IZARMainWindow** window) override {
    return Hand(static_cast<IZARMainWindow*>(main_window_.Get()), window);
  }
  HRESULT GetBusyIndicator(IZARBusyIndicator** busy) override {
    return Hand(static_cast<IZARBusyIndicator*>(busy_indicator_.Get()), busy);
  }
  HRESULT GetExtensionNotifier(IUnknown** notifier) override {
    // The notifier's IUnknown is reached through its IGdxExtPropNotify base, so the caller gets
    // that interface's object identity.
    return Hand(static_cast<IUnknown*>(static_cast<IGdxExtPropNotify*>(notifier_.Get())),
                notifier);
  }
  // Whatever object the configuration handed in as gdx_local, passed through unchanged.
  HRESULT GetLoginObject(IUnknown** login) override { return Hand(login_.Get(), login); }

 private:
  ComPtr<IZARFrameWorkSink> sink_;
  ComPtr<Navigator> navigator_;
  ComPtr<PropertyInspector> inspector_;
  ComPtr<HelpService> help_;
  ComPtr<ToolManager> tool_manager_;
  ComPtr<OutputWindow> output_window_;
  ComPtr<MainWindow> main_window_;
  ComPtr<BusyIndicator> busy_indicator_;
  ComPtr<ExtensionNotifier> notifier_;
  ComPtr<IUnknown> login_;
};

}  // namespace

HRESULT CreateHostFramework(IUnknown* outer, REFIID riid, void** object) {
  return HostFramework::CreateInstance(outer, riid, object);
}
