/*
 * Implements the IConnectionPoint for IZARFrameWorkSink: Advise stores each sink under a new
 * cookie, Unadvise removes it, and the point reports its interface and its container; enumeration
 * is not offered.
 */
#include "manager/frame_work_sink_connection_point.h"

#include <new>

#include "module/extension_module.h"

HRESULT FrameWorkSinkConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IidOf<IConnectionPoint>())) {
    return E_NOINTERFACE;
  }
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT FrameWorkSinkConnectionPoint::GetConnectionInterface(IID* iid) {
  ModuleStateScope scope(ExtensionModuleState());
  if (iid == nullptr) return E_POINTER;
  *iid = IidOf<IZARFrameWorkSink>();
  return S_OK;
}

HRESULT FrameWorkSinkConnectionPoint::GetConnectionPointContainer(
    IConnectionPointContainer** container) {
  ModuleStateScope scope(ExtensionModuleState());
  if (container == nullptr) return E_POINTER;
  *container = container_;
  // The container set by the owner is handed out with its own reference, which the caller
  // releases.
  container_->AddRef();
  return S_OK;
}

HRESULT FrameWorkSinkConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  ModuleStateScope scope(ExtensionModuleState());
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  ComPtr<IZARFrameWorkSink> typed;
  if (FAILED(ComQuery(sink, &typed))) return CONNECT_E_CANNOTCONNECT;
  try {
    // The counter moves on only after the push succeeds, so a failed allocation uses up no cookie;
    // advising one sink twice gives two entries with different cookies.
    sinks_.push_back({next_cookie_, std::move(typed)});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *cookie = next_cookie_++;
  return S_OK;
}

HRESULT FrameWorkSinkConnectionPoint::Unadvise(DWORD cookie) {
  ModuleStateScope scope(ExtensionModuleState());
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      // Released after the list no longer holds it: the sink may call back.
      ComPtr<IZARFrameWorkSink> leaving = std::move(it->sink);
      sinks_.erase(it);
      return S_OK;
    }
  }
  // A cookie never handed out, or already unadvised, finds nothing.
  return CONNECT_E_NOCONNECTION;
}

HRESULT FrameWorkSinkConnectionPoint::EnumConnections(IEnumConnections** connections) {
  ModuleStateScope scope(ExtensionModuleState());
  if (connections == nullptr) return E_POINTER;
  *connections = nullptr;
  return E_NOTIMPL;
}
