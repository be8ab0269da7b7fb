#include "apps/gatrix-host/item_change.h"

#include <cstdio>

#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"

namespace {

constexpr DWORD kDocumentWrite = STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_DENY_NONE;

std::string Text(BSTR text) { return EscapeField(Utf8FromBstr(text)); }

}  // namespace

ItemChange::ItemChange(IUnknown* gdx_local, std::u16string_view folder, std::u16string_view name)
    : folder_(folder), name_(name) {
  ComQuery(gdx_local, &storage_);
  ComQuery(gdx_local, &source_control_);
}

HRESULT ItemChange::CreateHeld() {
  // An empty document is the item's first: committing it records the item held by the
  // current user here.
  ComPtr<IGdxStorageDocument> document;
  HRESULT hr = storage_->CreateDocument(folder_.Get(), name_.Get(), kDocumentWrite | STGM_CREATE,
                                        document.GetAddressOf());
  return SUCCEEDED(hr) ? document->Commit(0) : hr;
}

bool ItemChange::Begin(const char* command, const std::string& what) {
  if (!storage_ || !source_control_) {
    std::fprintf(stderr, "gatrix-host: %s: the host has no source control\n", command);
    return false;
  }
  ComPtr<IGdxStorageItem> item;
  HRESULT hr = storage_->GetItem(folder_.Get(), name_.Get(), item.GetAddressOf());
  LONG state = kGdxNotCheckedOut;
  if (SUCCEEDED(hr)) hr = item->GetCheckOutState(&state);
  if (hr == GDX_E_ITEMNOTFOUND) {
    hr = CreateHeld();
  } else if (SUCCEEDED(hr) && state == kGdxCheckedOutByMe) {
    return true;
  } else if (SUCCEEDED(hr) && state == kGdxNotCheckedOut) {
    ComPtr<IGdxStorageDocument> document;
    hr = storage_->OpenDocument(folder_.Get(), name_.Get(), kDocumentWrite,
                                kGdxOpenRead | kGdxOpenCheckOut, document.GetAddressOf());
    // An item without a document is taken by writing its first one.
    if (hr == STG_E_FILENOTFOUND) hr = CreateHeld();
  } else if (SUCCEEDED(hr)) {
    hr = STG_E_ACCESSDENIED;
  }
  if (SUCCEEDED(hr)) {
    taken_ = true;
    return true;
  }
  if (hr == STG_E_ACCESSDENIED &&
      SUCCEEDED(storage_->GetItem(folder_.Get(), name_.Get(), item.ReleaseAndGetAddressOf()))) {
    Bstr user, machine;
    item->GetCheckOutUser(user.Out());
    item->GetCheckOutMachine(machine.Out());
    std::fprintf(stderr, "gatrix-host: %s: %s is checked out by %s on %s\n", command,
                 what.c_str(), Text(user.Get()).c_str(),
                 Text(machine.Get()).c_str());
    return false;
  }
  std::fprintf(stderr, "gatrix-host: %s: cannot check %s out: %s\n", command,
               what.c_str(), ResultText(hr).c_str());
  return false;
}

bool ItemChange::End(const char* command, bool done) {
  if (!taken_) return true;
  taken_ = false;
  const HRESULT hr =
      done ? source_control_->CheckIn(folder_.Get(), name_.Get(), 0, 1)
           : source_control_->UndoCheckOut(folder_.Get(), name_.Get(),
                                           kGdxUndoRelease | kGdxUndoKeepDocument);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s failed: %s\n", command,
                 done ? "the check-in" : "undoing the check-out", ResultText(hr).c_str());
    return false;
  }
  return true;
}
