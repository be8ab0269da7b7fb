#include "apps/gatrix-host/item_change.h"

#include <cstdio>

#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"

namespace {

std::string Text(BSTR text) { return EscapeField(Utf8FromBstr(text)); }

}  // namespace

ItemChange::ItemChange(IUnknown* gdx_local, std::u16string_view folder, std::u16string_view name)
    : folder_(folder), name_(name) {
  ComQuery(gdx_local, &storage_);
  ComQuery(gdx_local, &one_step_);
}

ItemChange::~ItemChange() { End(); }

bool ItemChange::Begin(const char* command, const std::string& what) {
  if (!storage_ || !one_step_) {
    std::fprintf(stderr, "gatrix-host: %s: the host has no source control\n", command);
    return false;
  }
  const HRESULT hr = one_step_->BeginOneStepChange(folder_.Get(), name_.Get());
  if (SUCCEEDED(hr)) {
    one_step_taken_ = hr == S_OK;
    return true;
  }
  ComPtr<IGdxStorageItem> item;
  if (hr == STG_E_ACCESSDENIED &&
      SUCCEEDED(storage_->GetItem(folder_.Get(), name_.Get(), item.GetAddressOf()))) {
    Bstr user, machine;
    item->GetCheckOutUser(user.Out());
    item->GetCheckOutMachine(machine.Out());
    std::fprintf(stderr, "gatrix-host: %s: refused: %s is checked out by %s on %s\n", command,
                 what.c_str(), Text(user.Get()).c_str(), Text(machine.Get()).c_str());
    return false;
  }
  std::fprintf(stderr, "gatrix-host: %s: cannot check %s out: %s\n", command, what.c_str(),
               ResultText(hr).c_str());
  return false;
}

void ItemChange::End() {
  if (!one_step_taken_) return;
  one_step_taken_ = false;
  one_step_->EndOneStepChange(folder_.Get(), name_.Get());
}
