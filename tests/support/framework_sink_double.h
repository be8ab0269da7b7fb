// The host's framework sink for tests: a host with a user interface (message boxes may be
// shown) that answers the navigator and inspector tools and the help service when a test gives
// them, nothing else.
#pragma once

#include "hostapi/framework_sink.h"
#include "platform/com/com_object.h"

class TestFrameworkSink : public ComObject<TestFrameworkSink, IZARFrameWorkSink> {
 public:
  ComPtr<IUnknown> navigator;
  ComPtr<IUnknown> inspector;
  ComPtr<IUnknown> help;

  HRESULT FindTool(REFGUID tool, IUnknown** object) override {
    IUnknown* found = tool == kToolNavigator          ? navigator.Get()
                      : tool == kToolPropertyInspector ? inspector.Get()
                                                       : nullptr;
    if (found == nullptr) return None(object);
    return found->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  }
  HRESULT FindService(REFGUID service, IUnknown** object) override {
    if (service != kServiceHelp || !help) return None(object);
    return help->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  }
  HRESULT FindFrameWorkExtension(REFGUID, IUnknown** object) override { return None(object); }
  HRESULT FindUtility(REFGUID, IUnknown** object) override { return None(object); }

 private:
  static HRESULT None(IUnknown** object) {
    *object = nullptr;
    return E_FAIL;
  }
};
