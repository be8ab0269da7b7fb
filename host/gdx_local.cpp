/*
 * Implements GdxLocal, the host's local store and login object over one store database file.
 * Create assembles the database, the projects extension, a ProjectStore, and an audit log that it
 * attaches to the store as commit companion. It also starts the extension list keyed by CLSID. The
 * document, item and check-out calls turn BSTR folder and name into store names and forward them
 * to the ProjectStore. Login state comes from the options, while login options are settings in the
 * database. Property notifications fan out to registered extensions, and audit records are posted
 * to or deferred in the audit log.
 */
#include "host/gdx_local.h"

#include <algorithm>
#include <new>

#include "host/data_set_item.h"
#include "host/gdx_manager_extension.h"
#include "host/gdx_projects.h"
#include "host/store_document.h"
#include "host/store_item.h"
#include "hostapi/gdx_extension.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"

namespace {

// The setting keys that SetLoginOptions writes and GetLoginOptions reads.
constexpr const char* kLoginProviderKey = "login.provider";
constexpr const char* kLoginAutoKey = "login.auto_login";
constexpr const char* kLoginClearKey = "login.clear_previous_user_name";

HRESULT FolderAndName(BSTR folder, BSTR name, std::string* folder_text, std::string* name_text) {
  // The folder converts with true and the name with false. A folder failure returns at once and
  // leaves the name unconverted.
  if (HRESULT hr = StoreNameFromBstr(folder, true, folder_text); FAILED(hr)) return hr;
  return StoreNameFromBstr(name, false, name_text);
}

std::optional<std::string> Utf8FromOptionalBstr(BSTR text) {
  // A null BSTR becomes nullopt rather than empty text, so a record's absent field stays
  // distinguishable from an empty one.
  if (text == nullptr) return std::nullopt;
  return Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

}  // namespace

// *local is written only after every step has succeeded. A failure returns its code, a failed
// allocation becomes E_OUTOFMEMORY, and the partly built object is released.
HRESULT GdxLocal::Create(const GdxLocalOptions& options, ComPtr<GdxLocal>* local) {
  if (local == nullptr) return E_POINTER;
  ComPtr<GdxLocal> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  ComPtr<GdxManagerExtension> manager_extension;
  if (HRESULT hr = GdxManagerExtension::Create(options.audit_enabled, &manager_extension);
      FAILED(hr)) {
    return hr;
  }
  ComPtr<GdxProjects> projects;
  try {
    created->options_ = options;
    std::string path = options.home;
    // Adds a separator only when needed, so home "/data" and "/data/" both give "/data/x.db" for
    // store file "x.db". An empty home leaves the store file name as it is.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path += options.store_file;
    created->database_ =
        std::make_shared<StoreDatabase>(path, options.busy_timeout_ms, options.read_only);
    if (HRESULT hr = GdxProjects::Create(created->database_, &projects); FAILED(hr)) return hr;
    // Gives the projects object a back-pointer to this one; the destructor clears it.
    projects->SetExtensions(created.Get());
    created->projects_ = projects;
    created->store_ =
        std::make_shared<ProjectStore>(created->database_, options.user, options.machine);
    created->audit_log_ =
        std::make_unique<AuditLog>(created->database_, options.user, options.machine);
    // The audit log is attached here and detached in the destructor, before the log it points to
    // is destroyed.
    created->store_->SetCommitCompanion(created->audit_log_.get());
    // These two built-in entries come first, and GetSettingsObject relies on finding the manager
    // extension here by CLSID.
    created->extensions_.emplace_back(
        CLSID_GdxManagerExtension,
        ComPtr<IUnknown>(static_cast<IGdxManagerExtension*>(manager_extension.Get())));
    created->extensions_.emplace_back(CLSID_GdxProjects,
                                      ComPtr<IUnknown>(static_cast<IGdxProjects*>(projects.Get())));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *local = std::move(created);
  return S_OK;
}

// The order matters: the back-pointer and the companion are detached first, then entries still
// deferred are written.
GdxLocal::~GdxLocal() {
  if (projects_) projects_->SetExtensions(nullptr);
  // Documents may outlive this object and commit through the store: not into a gone log.
  if (store_) store_->SetCommitCompanion(nullptr);
  if (audit_log_) audit_log_->FlushDeferred();
}

// Duplicate CLSIDs are accepted. FindGdxExtension returns the first match, so the earliest
// registration wins.
HRESULT GdxLocal::AddExtension(REFCLSID clsid, IUnknown* extension) {
  if (extension == nullptr) return E_POINTER;
  try {
    extensions_.emplace_back(clsid, ComPtr<IUnknown>(extension));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void GdxLocal::Shutdown() {
  // The list is taken out first: an extension's Shutdown may call back into this object.
  auto extensions = std::move(extensions_);
  // A moved-from vector is only valid but unspecified, so it is cleared to be surely empty for
  // calls made during the loop.
  extensions_.clear();
  // Walks in reverse, so extensions added later shut down first and the two built-in ones shut
  // down last. IGdxExtension is preferred, then IGdxExtensionNoTQ, and an entry with neither is
  // skipped. Afterwards FindGdxExtension, and with it GetSettingsObject, fails.
  for (size_t i = extensions.size(); i-- > 0;) {
    IUnknown* extension = extensions[i].second.Get();
    ComPtr<IGdxExtension> framework_mode;
    ComPtr<IGdxExtensionNoTQ> stand_alone;
    if (SUCCEEDED(ComQuery(extension, &framework_mode))) {
      framework_mode->Shutdown();
    } else if (SUCCEEDED(ComQuery(extension, &stand_alone))) {
      stand_alone->Shutdown();
    }
  }
  // The extensions' last saves are done: what waited for a commit that never came is written.
  audit_log_->FlushDeferred();
}

// Only the state changes; user, server and alias remain, so GetLoginState still reports them.
void GdxLocal::EndLogin() { options_.login_state = kGdxLoggedOut; }

// Every out pointer is optional. All requested strings are attempted even after one fails, and any
// failure makes the whole result E_OUTOFMEMORY.
HRESULT GdxLocal::GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) {
  if (state) *state = options_.login_state;
  HRESULT hr = S_OK;
  if (user && FAILED(BstrOutFromUtf8(options_.user, user))) hr = E_OUTOFMEMORY;
  if (server && FAILED(BstrOutFromUtf8(options_.server, server))) hr = E_OUTOFMEMORY;
  if (server_alias && FAILED(BstrOutFromUtf8(options_.server_alias, server_alias))) {
    hr = E_OUTOFMEMORY;
  }
  return hr;
}

// The three settings are written inside one transaction, and an early return skips Commit. A null
// provider is stored as an empty string, and any nonzero flag is stored as "1".
HRESULT GdxLocal::SetLoginOptions(BSTR provider, LONG auto_login, LONG clear_previous_user_name) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  const std::string provider_text = Utf8FromOptionalBstr(provider).value_or("");
  if (HRESULT hr = database_->WriteSetting(kLoginProviderKey, provider_text); FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = database_->WriteSetting(kLoginAutoKey, auto_login ? "1" : "0"); FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = database_->WriteSetting(kLoginClearKey, clear_previous_user_name ? "1" : "0");
      FAILED(hr)) {
    return hr;
  }
  return transaction.Commit();
}

HRESULT GdxLocal::GetLoginOptions(BSTR* provider, LONG* auto_login,
                                  LONG* clear_previous_user_name) {
  // The outputs are reset before any read, so a failure leaves 0, 0 and a null provider.
  if (provider == nullptr || auto_login == nullptr || clear_previous_user_name == nullptr) {
    return E_POINTER;
  }
  *provider = nullptr;
  *auto_login = 0;
  *clear_previous_user_name = 0;
  std::optional<std::string> value;
  if (HRESULT hr = database_->ReadSetting(kLoginAutoKey, &value); FAILED(hr)) return hr;
  *auto_login = value == "1" ? 1 : 0;
  if (HRESULT hr = database_->ReadSetting(kLoginClearKey, &value); FAILED(hr)) return hr;
  *clear_previous_user_name = value == "1" ? 1 : 0;
  if (HRESULT hr = database_->ReadSetting(kLoginProviderKey, &value); FAILED(hr)) return hr;
  return BstrOutFromUtf8(value.value_or(""), provider);
}

HRESULT GdxLocal::OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                               IGdxStorageDocument** document) {
  if (document == nullptr) return STG_E_INVALIDPOINTER;
  *document = nullptr;
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  if (HRESULT hr = CheckDocumentMode(mode, false); FAILED(hr)) return hr;
  // checkout_mode must be exactly read, or read with check-out; any other bit or combination is
  // rejected.
  if (checkout_mode != kGdxOpenRead && checkout_mode != (kGdxOpenRead | kGdxOpenCheckOut)) {
    return STG_E_INVALIDPARAMETER;
  }
  std::vector<StoredStream> streams;
  int64_t version = 0;
  HRESULT result = store_->OpenDocument(
      folder_text, name_text, (checkout_mode & kGdxOpenCheckOut) != 0, &streams, &version);
  if (FAILED(result)) return result;
  if (HRESULT hr = StoreDocument::Create(store_, std::move(folder_text), std::move(name_text), mode,
                                         version, std::move(streams), document);
      FAILED(hr)) {
    return hr;
  }
  // The store's own result is returned rather than S_OK, so a success code other than S_OK from
  // the open reaches the caller.
  return result;
}

HRESULT GdxLocal::CreateDocument(BSTR folder, BSTR name, DWORD mode,
                                 IGdxStorageDocument** document) {
  if (document == nullptr) return STG_E_INVALIDPOINTER;
  *document = nullptr;
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  if (HRESULT hr = CheckDocumentMode(mode, true); FAILED(hr)) return hr;
  int64_t base_version = 0;
  // The flag is true when STGM_CREATE is absent. The new document then starts with no streams at
  // the base version the store reports.
  if (HRESULT hr =
          store_->CreateDocument(folder_text, name_text, (mode & STGM_CREATE) == 0, &base_version);
      FAILED(hr)) {
    return hr;
  }
  return StoreDocument::Create(store_, std::move(folder_text), std::move(name_text), mode,
                               base_version, {}, document);
}

HRESULT GdxLocal::ItemExists(BSTR folder, BSTR name) {
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  StoreItemRecord item;
  HRESULT hr = store_->FindItem(folder_text, name_text, &item);
  // Found gives S_OK and not found gives S_FALSE. Any other failure from the store or from name
  // conversion passes through.
  if (hr == GDX_E_ITEMNOTFOUND) return S_FALSE;
  return hr;
}

HRESULT GdxLocal::GetItemCount(BSTR folder, LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  std::string folder_text;
  if (HRESULT hr = StoreNameFromBstr(folder, true, &folder_text); FAILED(hr)) return hr;
  std::vector<std::string> names;
  if (HRESULT hr = store_->ListItems(folder_text, &names); FAILED(hr)) return hr;
  *count = static_cast<LONG>(std::min<size_t>(names.size(), 0x7FFFFFFF));
  return S_OK;
}

HRESULT GdxLocal::GetItemName(BSTR folder, LONG index, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  std::string folder_text;
  if (HRESULT hr = StoreNameFromBstr(folder, true, &folder_text); FAILED(hr)) return hr;
  std::vector<std::string> names;
  // The folder is listed again on each call, so an index taken from an earlier GetItemCount fails
  // with E_INVALIDARG if items were removed in between.
  if (HRESULT hr = store_->ListItems(folder_text, &names); FAILED(hr)) return hr;
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return E_INVALIDARG;
  return BstrOutFromUtf8(names[static_cast<size_t>(index)], name);
}

HRESULT GdxLocal::GetStoreFile(BSTR* path) { return BstrOutFromUtf8(database_->path(), path); }
HRESULT GdxLocal::GetCurrentUser(BSTR* user) { return BstrOutFromUtf8(options_.user, user); }
HRESULT GdxLocal::GetMachineName(BSTR* machine) {
  return BstrOutFromUtf8(options_.machine, machine);
}

HRESULT GdxLocal::GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  StoreItemRecord record;
  if (HRESULT hr = store_->FindItem(folder_text, name_text, &record); FAILED(hr)) return hr;
  // The item is built from the record's folder and name, not from the caller's converted text.
  return StoreItem::Create(store_, std::move(record.folder), std::move(record.name), item);
}

HRESULT GdxLocal::CheckIn(BSTR folder, BSTR name, LONG keep_checked_out, LONG record_version) {
  // Each flag must be exactly 0 or 1; for example keep_checked_out 2 is rejected before any name
  // is converted.
  if ((keep_checked_out != 0 && keep_checked_out != 1) ||
      (record_version != 0 && record_version != 1)) {
    return E_INVALIDARG;
  }
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  return store_->CheckIn(folder_text, name_text, keep_checked_out != 0, record_version != 0);
}

HRESULT GdxLocal::UndoCheckOut(BSTR folder, BSTR name, LONG flags) {
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  return store_->UndoCheckOut(folder_text, name_text, flags);
}

HRESULT GdxLocal::UndoCheckOutEx(BSTR folder, BSTR name, LONG flags, BSTR* undone_holder) {
  if (undone_holder == nullptr) return E_POINTER;
  *undone_holder = nullptr;
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  std::string holder;
  if (HRESULT hr = store_->UndoCheckOut(folder_text, name_text, flags, &holder); FAILED(hr)) {
    return hr;
  }
  // The release is done: a holder name that cannot be handed out must not turn it into a
  // failure, so the caller gets S_OK with a null name.
  BstrOutFromUtf8(holder, undone_holder);
  return S_OK;
}

HRESULT GdxLocal::BeginOneStepChange(BSTR folder, BSTR name) {
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  return store_->BeginOneStepChange(folder_text, name_text);
}

HRESULT GdxLocal::EndOneStepChange(BSTR folder, BSTR name) {
  std::string folder_text, name_text;
  if (HRESULT hr = FolderAndName(folder, name, &folder_text, &name_text); FAILED(hr)) return hr;
  // The store's result is not checked: once both names convert, this call returns S_OK.
  store_->EndOneStepChange(folder_text, name_text);
  return S_OK;
}

HRESULT GdxLocal::FindGdxExtension(REFCLSID clsid, IUnknown** extension) {
  if (extension == nullptr) return E_POINTER;
  *extension = nullptr;
  for (const auto& [id, object] : extensions_) {
    // CopyTo hands out a counted reference to the first matching entry. E_FAIL means no entry has
    // the CLSID, including after Shutdown.
    if (IsEqualCLSID(id, clsid)) return object.CopyTo(extension);
  }
  return E_FAIL;
}

template <typename Call>
void GdxLocal::NotifyExtensions(Call call) {
  // An extension that forwards a notification back to the host would otherwise go round for
  // ever: a call that arrives while the fan-out runs has already been handed to everyone.
  if (notifying_) return;
  notifying_ = true;
  // Targets are gathered into a separate list first, so an extension that calls AddExtension
  // during the fan-out does not change the list being walked. Each target's result is ignored.
  std::vector<ComPtr<IGdxExtPropNotify>> targets;
  for (const auto& entry : extensions_) {
    ComPtr<IGdxExtPropNotify> target;
    if (SUCCEEDED(ComQuery(entry.second.Get(), &target))) targets.push_back(std::move(target));
  }
  for (const auto& target : targets) call(target.Get());
  notifying_ = false;
}

HRESULT GdxLocal::PropChanged(const GUID* object, LONG property_id) {
  // Returns S_OK whatever the extensions return, including when a nested call was dropped.
  NotifyExtensions([&](IGdxExtPropNotify* target) { target->PropChanged(object, property_id); });
  return S_OK;
}

HRESULT GdxLocal::ObjectDeleted(const GUID* object) {
  NotifyExtensions([&](IGdxExtPropNotify* target) { target->ObjectDeleted(object); });
  return S_OK;
}

HRESULT GdxLocal::PostRecord(IAuditRecord* record) {
  if (record == nullptr) return E_POINTER;
  AuditEntry entry;
  // The kind and four text fields are read in order. The first getter that fails aborts the post,
  // and nothing is logged.
  if (HRESULT hr = record->get_Kind(&entry.kind); FAILED(hr)) return hr;
  struct Field {
    HRESULT (IAuditRecord::*get)(BSTR*);
    std::optional<std::string>* slot;
  } fields[] = {{&IAuditRecord::get_Title, &entry.title},
                {&IAuditRecord::get_Message, &entry.message},
                {&IAuditRecord::get_Source, &entry.source},
                {&IAuditRecord::get_ObjectName, &entry.object_name}};
  for (const Field& field : fields) {
    Bstr value;
    if (HRESULT hr = (record->*field.get)(value.Out()); FAILED(hr)) return hr;
    *field.slot = Utf8FromOptionalBstr(value.Get());
  }
  // A change the holder made here is stored by a later commit of the data set; its record goes
  // into that commit. A check-out of this very command is stored already.
  StoreItemRecord data_set;
  // A record is deferred only when the data set item exists, is checked out by this user, and its
  // hold was not taken fresh here. Any other case, including a failed lookup, posts the record at
  // once.
  if (SUCCEEDED(store_->FindItem(kDataSetItemFolder, kDataSetItemName, &data_set)) &&
      store_->CheckOutStateOf(data_set) == kGdxCheckedOutByMe &&
      !store_->HoldFreshHere(kDataSetItemFolder, kDataSetItemName)) {
    return audit_log_->Defer(entry);
  }
  return audit_log_->Post(entry);
}

HRESULT GdxLocal::GetSettingsObject(BSTR clsid_text, IUnknown** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (clsid_text == nullptr) return E_INVALIDARG;
  // A null string gives E_INVALIDARG, and text that is not a GUID gives CO_E_CLASSSTRING. Only a
  // parsed CLSID reaches the manager extension.
  std::optional<GUID> clsid = ParseGuid(std::u16string_view(clsid_text, SysStringLen(clsid_text)));
  if (!clsid) return CO_E_CLASSSTRING;
  ComPtr<IUnknown> found;
  if (HRESULT hr = FindGdxExtension(CLSID_GdxManagerExtension, found.GetAddressOf()); FAILED(hr)) {
    return hr;
  }
  ComPtr<IGdxManagerExtension> manager_extension;
  // The registered manager entry must answer for IGdxManagerExtension; otherwise the query's
  // failure is returned.
  if (HRESULT hr = ComQuery(found.Get(), &manager_extension); FAILED(hr)) return hr;
  return manager_extension->GetObject(*clsid, object);
}
