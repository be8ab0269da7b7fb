/*
 * Creates the host's running-instance object in process, refreshes it, and compares the instance
 * it reports with the caller's name and id. The answers are 0 and 1 (S_OK and S_FALSE in value),
 * or the creation error.
 */
#include "util/product_instance.h"

#include <string_view>

#include "hostapi/running_instance.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/text/ascii_case.h"

namespace {

// Uses the BSTR's length prefix, so a null BSTR is an empty view.
std::u16string_view View(BSTR text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}

}  // namespace

HRESULT IsProductInstanceRunning(BSTR product, BSTR name, LONG id) {
  if (!EqualsIgnoringAsciiCase(View(product), u"Lumora")) return 1;
  ComPtr<IGdxRunningInstance> instance;
  const HRESULT created =
      CoCreateInstance(CLSID_GdxRunningInstance, nullptr, CLSCTX_INPROC_SERVER,
                       IGdxRunningInstance::kIID, instance.ReleaseAndGetVoidAddress());
  if (FAILED(created)) return created;
  // Only S_OK exactly counts as an answer; S_FALSE or any failure gives 1.
  if (instance->Refresh() != S_OK) return 1;
  BSTR running_name = nullptr;
  LONG running_id = 0;
  const HRESULT got = instance->GetRunningInstance(&running_name, &running_id);
  const bool same = SUCCEEDED(got) && running_id == id &&
                    EqualsIgnoringAsciiCase(View(running_name), View(name));
  // Freed whatever GetRunningInstance returned; SysFreeString does nothing with null.
  SysFreeString(running_name);
  return same ? 0 : 1;
}
