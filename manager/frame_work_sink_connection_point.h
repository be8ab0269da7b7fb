// The manager's one connection point, for IZARFrameWorkSink. The manager never sends anything
// through it; it keeps the sinks that advise it until they unadvise or the manager goes. The
// point lives inside the manager and counts its references on the manager.
#pragma once

#include <vector>

#include "hostapi/framework_sink.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"

class FrameWorkSinkConnectionPoint final : public IConnectionPoint {
 public:
  // `owner` is the manager's identity and container; not counted, it owns this point.
  void SetOwner(IUnknown* owner, IConnectionPointContainer* container) {
    owner_ = owner;
    container_ = container;
  }
  void DropSinks() { sinks_.clear(); }

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

 private:
  struct Connection {
    DWORD cookie;
    ComPtr<IZARFrameWorkSink> sink;
  };
  IUnknown* owner_ = nullptr;
  IConnectionPointContainer* container_ = nullptr;
  std::vector<Connection> sinks_;
  DWORD next_cookie_ = 1;
};
