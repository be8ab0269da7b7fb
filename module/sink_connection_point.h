// A connection point for one outgoing interface, living inside the object that fires it: it
// keeps the advised sinks in connection order and counts its references on its owner.
//
//   SinkConnectionPoint<IZARFrameWorkSink> point_;  // point_.SetOwner(identity, container)
#pragma once

#include <new>
#include <vector>

#include "module/extension_module.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"

template <typename Sink>
class SinkConnectionPoint final : public IConnectionPoint {
 public:
  // `owner` is the firing object's identity and container; not counted, it owns this point.
  void SetOwner(IUnknown* owner, IConnectionPointContainer* container) {
    owner_ = owner;
    container_ = container;
  }
  void DropSinks() { sinks_.clear(); }

  // A copy of the sinks in connection order: a sink may unadvise while it is called.
  std::vector<ComPtr<Sink>> Sinks() const {
    std::vector<ComPtr<Sink>> sinks;
    sinks.reserve(sinks_.size());
    for (const Connection& connection : sinks_) sinks.push_back(connection.sink);
    return sinks;
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IidOf<IConnectionPoint>())) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

  HRESULT GetConnectionInterface(IID* iid) override {
    if (iid == nullptr) return E_POINTER;
    *iid = IidOf<Sink>();
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
    if (container == nullptr) return E_POINTER;
    *container = container_;
    container_->AddRef();
    return S_OK;
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (cookie == nullptr) return E_POINTER;
    *cookie = 0;
    if (sink == nullptr) return E_POINTER;
    ComPtr<Sink> typed;
    if (FAILED(ComQuery(sink, &typed))) return CONNECT_E_CANNOTCONNECT;
    try {
      sinks_.push_back({next_cookie_, std::move(typed)});
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    *cookie = next_cookie_++;
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    ModuleStateScope scope(ExtensionModuleState());
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (it->cookie == cookie) {
        // Released after the list no longer holds it: the sink may call back.
        ComPtr<Sink> leaving = std::move(it->sink);
        sinks_.erase(it);
        return S_OK;
      }
    }
    return CONNECT_E_NOCONNECTION;
  }
  HRESULT EnumConnections(IEnumConnections** connections) override {
    if (connections == nullptr) return E_POINTER;
    *connections = nullptr;
    return E_NOTIMPL;
  }

 private:
  struct Connection {
    DWORD cookie;
    ComPtr<Sink> sink;
  };
  IUnknown* owner_ = nullptr;
  IConnectionPointContainer* container_ = nullptr;
  std::vector<Connection> sinks_;
  DWORD next_cookie_ = 1;
};
