// ZARDispatchContainer: the objects that the property inspector shows together, created in
// process by whoever hands objects to the inspector.
#pragma once

#include <vector>

#include "hostapi/dispatch_container.h"
#include "platform/com/com_object.h"

class DispatchContainer : public ComObject<DispatchContainer, IZARIDispatchContainer> {
 public:
  HRESULT InsertAt(LONG index, IDispatch* object) override;
  HRESULT Clear() override;
  HRESULT SetIntersect(BOOL intersect) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT GetAt(LONG index, IDispatch** object) override;
  HRESULT GetIntersect(BOOL* intersect) override;

 private:
  std::vector<ComPtr<IDispatch>> objects_;
  // Several objects show what they have in common unless told otherwise.
  BOOL intersect_ = 1;
};

HRESULT CreateDispatchContainer(IUnknown* outer, REFIID riid, void** object);
