/*
 * Builds the host's framework. Create makes the sink and each component the config asks for,
 * registers them with the sink by GUID so extensions can find them, wires up the tool manager and
 * the extension notifier, and hands the framework out only when all of it succeeded. A
 * process-wide pointer names the current framework, and Shutdown clears it as it takes the
 * components down. The notifier turns an extension's change and delete events into refreshes of
 * the navigator and inspector.
 */
#include "host/framework.h"

#include <atomic>

namespace {

// Not owning; Framework::Shutdown resets it when it points to that framework.
std::atomic<Framework*> g_current{nullptr};

HRESULT Lookup(const std::vector<FrameworkSink::Entry>& entries, REFGUID id, IUnknown** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const FrameworkSink::Entry& e : entries) {
    // The first entry with the id wins, and the caller gets its own IUnknown reference.
    if (e.id == id) return e.object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  }
  return E_FAIL;  // the host has no such tool or service
}

template <typename T>
HRESULT Make(bool wanted, ComPtr<T>* out) {
  // An unwanted component leaves its pointer null, which every later use checks.
  if (!wanted) return S_OK;
  return T::CreateObject(out);
}

}  // namespace

// Any property change refreshes the whole navigator and the inspector's values; the second
// argument is ignored.
HRESULT ExtensionNotifier::PropChanged(const GUID* object, LONG) {
  if (object == nullptr) return E_POINTER;
  if (navigator_) navigator_->RefreshAll();
  if (inspector_) inspector_->RefreshValues();
  return S_OK;
}

HRESULT ExtensionNotifier::ObjectDeleted(const GUID* object) {
  if (object == nullptr) return E_POINTER;
  // The extension removes its own nodes; the inspector re-reads what it still shows.
  if (inspector_) inspector_->RefreshObject();
  return S_OK;
}

void FrameworkSink::Shutdown() {
  std::vector<Entry> gone;
  // Entries move to gone and all three lists are emptied first; the objects are released only when
  // gone leaves scope, so a lookup made during their release finds nothing.
  for (auto* list : {&tools_, &services_, &extensions_}) {
    for (Entry& e : *list) gone.push_back(std::move(e));
    list->clear();
  }
}

HRESULT FrameworkSink::FindTool(REFGUID tool, IUnknown** object) {
  return Lookup(tools_, tool, object);
}
HRESULT FrameworkSink::FindService(REFGUID service, IUnknown** object) {
  return Lookup(services_, service, object);
}
HRESULT FrameworkSink::FindFrameWorkExtension(REFGUID extension, IUnknown** object) {
  return Lookup(extensions_, extension, object);
}
HRESULT FrameworkSink::FindUtility(REFGUID, IUnknown** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return E_FAIL;  // this host offers no utilities
}

HRESULT Framework::Create(const FrameworkConfig& config, std::unique_ptr<Framework>* out) {
  if (out == nullptr) return E_POINTER;
  out->reset();
  // With nothrow, an allocation failure becomes E_OUTOFMEMORY instead of an exception.
  std::unique_ptr<Framework> f(new (std::nothrow) Framework());
  if (!f) return E_OUTOFMEMORY;
  HRESULT hr = FrameworkSink::CreateObject(&f->sink_);
  if (SUCCEEDED(hr)) hr = Make(config.navigator, &f->navigator_);
  if (SUCCEEDED(hr)) hr = Make(config.property_inspector, &f->inspector_);
  if (SUCCEEDED(hr)) hr = Make(config.help, &f->help_);
  if (SUCCEEDED(hr)) hr = Make(config.tool_manager, &f->tool_manager_);
  if (SUCCEEDED(hr)) hr = Make(config.output_window, &f->output_window_);
  if (SUCCEEDED(hr)) hr = Make(config.main_window, &f->main_window_);
  if (SUCCEEDED(hr)) hr = Make(config.busy_indicator, &f->busy_indicator_);
  if (SUCCEEDED(hr)) hr = Make(config.extension_notifier, &f->extension_notifier_);
  if (SUCCEEDED(hr)) hr = Make(config.required_tool, &f->required_tool_);
  // The first failure ends creation: *out stays empty and the partly built framework is destroyed.
  if (FAILED(hr)) return hr;
  // The gdx local service comes from the caller and is never created here.
  f->gdx_local_ = config.gdx_local;

  FrameworkSink* sink = f->sink_.Get();
  if (f->navigator_) sink->AddTool(kToolNavigator, static_cast<IZARNavigator*>(f->navigator_.Get()));
  if (f->inspector_) sink->AddTool(kToolPropertyInspector, f->inspector_.Get());
  if (f->required_tool_) sink->AddTool(kToolRequiredTool, f->required_tool_.Get());
  if (f->output_window_) sink->AddTool(kToolOutputWindow, f->output_window_.Get());
  if (f->gdx_local_) sink->AddService(kServiceGdxLocal, f->gdx_local_.Get());
  if (f->help_) sink->AddService(kServiceHelp, static_cast<IZARHelp*>(f->help_.Get()));
  if (f->tool_manager_) {
    sink->AddExtension(kExtensionToolManager, f->tool_manager_.Get());
    // The tool manager brings up the tools that exist.
    if (f->navigator_) f->tool_manager_->AddTool(kToolNavigator);
    if (f->inspector_) f->tool_manager_->AddTool(kToolPropertyInspector);
    if (f->output_window_) f->tool_manager_->AddTool(kToolOutputWindow);
  }
  if (f->extension_notifier_) {
    // Either pointer may be null; PropChanged and ObjectDeleted check them.
    f->extension_notifier_->Attach(f->navigator_.Get(), f->inspector_.Get());
  }
  *out = std::move(f);
  return S_OK;
}

void Framework::Shutdown() {
  // Only the current framework clears the global, so shutting down another one leaves it alone.
  if (CurrentFramework() == this) SetCurrentFramework(nullptr);
  if (extension_notifier_) extension_notifier_->Shutdown();
  if (navigator_) navigator_->Shutdown();
  if (inspector_) inspector_->Shutdown();
  // The sink goes last, after the components that its lists also hold.
  if (sink_) sink_->Shutdown();
}

void SetCurrentFramework(Framework* framework) { g_current.store(framework); }
Framework* CurrentFramework() { return g_current.load(); }
