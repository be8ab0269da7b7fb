// A host with its user interface, as the objects that show message boxes test for it: a
// framework sink that finds nothing.
#pragma once

#include "hostapi/framework_sink.h"
#include "platform/com/com_object.h"

class TestFrameworkSink : public ComObject<TestFrameworkSink, IZARFrameWorkSink> {
 public:
  HRESULT FindTool(REFGUID, IUnknown** object) override { return None(object); }
  HRESULT FindService(REFGUID, IUnknown** object) override { return None(object); }
  HRESULT FindFrameWorkExtension(REFGUID, IUnknown** object) override { return None(object); }
  HRESULT FindUtility(REFGUID, IUnknown** object) override { return None(object); }

 private:
  static HRESULT None(IUnknown** object) {
    *object = nullptr;
    return E_FAIL;
  }
};
