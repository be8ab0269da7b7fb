/*
 * Exposes one project-store item, named by folder and name, through the storage item interface
 * over a shared ProjectStore. Each getter rereads the item's record through
 * ProjectStore::FindItem, so a removed item answers with that lookup's failure rather than stale
 * values. Version, time and author are those of the document the current user opens, chosen by the
 * store. The checked-in version and the holder come straight from the record. Text goes out
 * through BstrOutFromUtf8, and 64-bit versions are narrowed by ClampVersion.
 */
#include "host/store_item.h"

#include <limits>

#include "platform/automation/utf.h"

HRESULT BstrOutFromUtf8(const std::string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_OK;
  Bstr converted = BstrFromUtf8(text);
  // BstrFromUtf8 is only reached for non-empty text, so a null result is taken as an allocation
  // failure.
  if (converted.IsNull()) return E_OUTOFMEMORY;
  *out = converted.Detach();
  return S_OK;
}

namespace {

// Store versions are 64-bit and saturate instead of wrapping: 2147483648 becomes 2147483647, and
// anything up to LONG's maximum passes unchanged.
LONG ClampVersion(int64_t version) {
  return version > std::numeric_limits<LONG>::max() ? std::numeric_limits<LONG>::max()
                                                    : static_cast<LONG>(version);
}

}  // namespace

// The out pointer is cleared before anything can fail, and ownership of the new object passes to
// the caller only once all three members are set.
HRESULT StoreItem::Create(std::shared_ptr<ProjectStore> store, std::string folder, std::string name,
                          IGdxStorageItem** item) {
  *item = nullptr;
  ComPtr<StoreItem> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  created->store_ = std::move(store);
  created->folder_ = std::move(folder);
  created->name_ = std::move(name);
  *item = created.Detach();
  return S_OK;
}

// Each call runs a fresh lookup. GDX_E_ITEMNOTFOUND comes back when no item has this folder and
// name.
HRESULT StoreItem::Read(StoreItemRecord* item) { return store_->FindItem(folder_, name_, item); }

HRESULT StoreItem::GetFolder(BSTR* folder) { return BstrOutFromUtf8(folder_, folder); }
HRESULT StoreItem::GetName(BSTR* name) { return BstrOutFromUtf8(name_, name); }

// The holder on this machine gets the working document's version, and everyone else gets the
// checked-in one (ProjectStore::VersionSeenBy).
HRESULT StoreItem::GetVersion(LONG* version) {
  if (version == nullptr) return E_POINTER;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  *version = ClampVersion(store_->VersionSeenBy(item));
  return S_OK;
}

HRESULT StoreItem::GetModified(DATE* when) {
  if (when == nullptr) return E_POINTER;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  *when = store_->ModifiedSeenBy(item);
  return S_OK;
}

// The out value is nulled before the read, so a failed lookup still leaves a defined null BSTR.
HRESULT StoreItem::GetModifiedBy(BSTR* user) {
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  return BstrOutFromUtf8(store_->ModifiedBySeenBy(item), user);
}

HRESULT StoreItem::GetCheckedInVersion(LONG* version) {
  if (version == nullptr) return E_POINTER;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  *version = ClampVersion(item.checked_in_version);
  return S_OK;
}

HRESULT StoreItem::GetCheckOutState(LONG* state) {
  if (state == nullptr) return E_POINTER;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  *state = store_->CheckOutStateOf(item);
  return S_OK;
}

HRESULT StoreItem::GetCheckOutUser(BSTR* user) {
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  // With no holder the empty string becomes a null BSTR, which is how "nobody" is reported.
  return BstrOutFromUtf8(item.holder_user.value_or(""), user);
}

HRESULT StoreItem::GetCheckOutMachine(BSTR* machine) {
  if (machine == nullptr) return E_POINTER;
  *machine = nullptr;
  StoreItemRecord item;
  if (HRESULT hr = Read(&item); FAILED(hr)) return hr;
  return BstrOutFromUtf8(item.holder_machine.value_or(""), machine);
}
