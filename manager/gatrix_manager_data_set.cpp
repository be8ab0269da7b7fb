// ZARGatrix's data set: reading it from the host's store into the lists, writing it back,
// creating it when there is none, and the check-out, check-in and undo through the host's
// source control, with the check-out state cached between queries; and what the host asks
// afterwards: the last save's result and whether damaged data was met.
#include <exception>
#include <string>

#include "hostapi/gdx_connect.h"
#include "manager/gatrix_manager.h"
#include "manager/security_provider_table.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/com/runtime.h"
#include "platform/resources/module_state.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "resources/ids.h"

namespace {

constexpr const char* kDataSetFolder = "Access Control Settings";
constexpr const char* kDataSetName = "Settings";

constexpr DWORD kOpenDocumentMode = STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READWRITE;
constexpr DWORD kCreateDocumentMode = kOpenDocumentMode | STGM_CREATE;
constexpr DWORD kOpenStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kCreateStreamMode = kOpenStreamMode | STGM_CREATE;
constexpr LONG kCheckOutMode = kGdxOpenRead | kGdxOpenCheckOut;
constexpr LONG kUndoFlags = kGdxUndoRelease | kGdxUndoKeepDocument;
// Check-in arguments: release the item and record the committed document as its version.
constexpr LONG kCheckInRelease = 0;
constexpr LONG kCheckInRecordVersion = 1;

// The streams in the order they are written and read; older data sets lack the last ones.
enum class DataSetStream { kGroups, kUsers, kSettings, kWorkstations };
struct StreamEntry {
  DataSetStream which;
  const char* name;
};
constexpr StreamEntry kStreams[] = {
    {DataSetStream::kGroups, "Groups"},
    {DataSetStream::kUsers, "Users"},
    {DataSetStream::kSettings, "ACProperties"},
    {DataSetStream::kWorkstations, "Workstations"},
};

bool IsMissingDataSet(HRESULT hr) {
  return hr == GDX_E_ITEMNOTFOUND || hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND ||
         hr == E_UNEXPECTED;
}

bool IsLoggedIn(LONG login_state) {
  return login_state == kGdxLoggedInOnline || login_state == kGdxLoggedInOffline;
}

}  // namespace

// ---- Load ----

HRESULT ZARGatrix::LoadDataSet() {
  try {
    return LoadDataSetNow();
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ZARGatrix::LoadDataSetNow() {
  const LONG state = QueryCheckOutState();
  if (!storage_) return E_FAIL;
  ComPtr<IGdxStorageDocument> document;
  const HRESULT opened =
      storage_->OpenDocument(BstrFromUtf8(kDataSetFolder).Get(), BstrFromUtf8(kDataSetName).Get(),
                             kOpenDocumentMode, kGdxOpenRead, document.GetAddressOf());
  // Nobody committed since this process last read or wrote it: what is in memory is current.
  if (loaded_ && opened == S_FALSE) return S_OK;
  bad_file_ = false;
  if ((opened == STG_E_FILENOTFOUND || opened == STG_E_PATHNOTFOUND) &&
      (state == kCheckOutByCurrentUser || state == kCheckOutState3)) {
    if (sink_) {
      MessageBox(owner_window_, LoadResourceString(IDS_DATA_SET_MISSING), nullptr,
                 MB_OK | MB_ICONWARNING);
    }
    return E_FAIL;
  }
  if (IsMissingDataSet(opened)) {
    if (loaded_) return S_OK;
    if (QueryLoginState() == kGdxLoggedInOffline) {
      // Without the server nothing can be created or checked in: the lists stay empty.
      read_only_ = true;
      return S_OK;
    }
    return CreateNewDataSet();
  }
  if (FAILED(opened) || !document) {
    if (!no_ui_ && owner_window_ != nullptr) {
      MessageBox(owner_window_, LoadResourceString(IDS_DATA_SET_OPEN_FAILED),
                 LoadResourceString(IDS_DATA_SET_OPEN_CAPTION), MB_OK | MB_ICONWARNING);
    }
    return E_FAIL;
  }
  ReadStreams(document.Get());
  loaded_ = true;
  return S_OK;
}

HRESULT ZARGatrix::CreateNewDataSet() {
  // The defaults' results are not checked: a list that cannot make them is saved empty.
  group_list_->CreateDefaultGroups();
  user_list_->CreateDefaultUsers();
  loaded_ = true;
  checked_out_by_me_ = true;
  if (HRESULT saved = SaveDataSet(); FAILED(saved)) {
    // Nothing was committed, so there is nothing to check in, and the defaults must not be
    // saved again at shut-down.
    loaded_ = false;
    checked_out_by_me_ = false;
    cached_check_out_state_ = -1;
    return saved;
  }
  checked_out_by_me_ = true;
  ComPtr<IGdxSourceControl> source_control;
  if (FAILED(ComQuery(storage_.Get(), &source_control)) || !source_control) return E_FAIL;
  const HRESULT checked_in =
      source_control->CheckIn(BstrFromUtf8(kDataSetFolder).Get(), BstrFromUtf8(kDataSetName).Get(),
                              kCheckInRelease, kCheckInRecordVersion);
  return FAILED(checked_in) ? checked_in : S_OK;
}

void ZARGatrix::ReadStreams(IGdxStorageDocument* document) {
  for (const StreamEntry& entry : kStreams) {
    ComPtr<IStream> stream;
    // A stream the data set lacks leaves its list as it was. The readers report damaged data
    // through SetBadFile themselves; one that fails without doing so has still not read what is
    // stored, so the data set is marked bad all the same and never written back.
    if (document->OpenStream(BstrFromUtf8(entry.name).Get(), kOpenStreamMode,
                             stream.GetAddressOf()) != S_OK ||
        !stream) {
      continue;
    }
    HRESULT loaded = S_OK;
    switch (entry.which) {
      case DataSetStream::kGroups:
        if (group_list_) loaded = group_list_->LoadGroups(stream.Get());
        break;
      case DataSetStream::kUsers:
        if (user_list_) loaded = user_list_->LoadUsers(stream.Get());
        break;
      case DataSetStream::kSettings: {
        ComPtr<IPersistStream> persist;
        if (settings_ && SUCCEEDED(ComQuery(settings_.Get(), &persist)) && persist) {
          loaded = persist->Load(stream.Get());
        }
        break;
      }
      case DataSetStream::kWorkstations:
        if (workstation_list_) loaded = workstation_list_->LoadWorkstations(stream.Get());
        break;
    }
    if (FAILED(loaded)) SetBadFile();
  }
}

// ---- Save ----

HRESULT ZARGatrix::SaveDataSet() {
  HRESULT saved = E_FAIL;
  try {
    saved = SaveDataSetNow();
  } catch (...) {
    saved = E_FAIL;
  }
  last_save_result_ = saved;
  return saved;
}

HRESULT ZARGatrix::SaveDataSetNow() {
  const LONG login_state = QueryLoginState();
  if (bad_file_ || !IsLoggedIn(login_state) || read_only_ || !checked_out_by_me_) {
    return S_OK;
  }
  // Lists that were never read or created (a failed start-up's shut-down) would replace the
  // stored data set with empty ones.
  if (!loaded_) return S_OK;
  if (!storage_ || !group_list_ || !user_list_ || !workstation_list_) return E_FAIL;
  ComPtr<IGdxStorageDocument> document;
  if (HRESULT hr = storage_->CreateDocument(BstrFromUtf8(kDataSetFolder).Get(),
                                            BstrFromUtf8(kDataSetName).Get(), kCreateDocumentMode,
                                            document.GetAddressOf());
      FAILED(hr) || !document) {
    return FAILED(hr) ? hr : E_FAIL;
  }
  // The first failure leaves the document uncommitted: releasing it keeps the stored data set
  // as it was, never half of a new one.
  for (const StreamEntry& entry : kStreams) {
    ComPtr<IStream> stream;
    if (HRESULT hr = document->CreateStream(BstrFromUtf8(entry.name).Get(), kCreateStreamMode,
                                            stream.GetAddressOf());
        FAILED(hr) || !stream) {
      return FAILED(hr) ? hr : E_FAIL;
    }
    HRESULT written = S_OK;
    switch (entry.which) {
      case DataSetStream::kGroups:
        written = group_list_->SaveGroups(stream.Get());
        break;
      case DataSetStream::kUsers:
        written = user_list_->SaveUsers(stream.Get());
        break;
      case DataSetStream::kSettings: {
        ComPtr<IPersistStream> persist;
        if (settings_ && SUCCEEDED(ComQuery(settings_.Get(), &persist)) && persist) {
          written = persist->Save(stream.Get(), TRUE);
        }
        break;
      }
      case DataSetStream::kWorkstations:
        written = workstation_list_->SaveWorkstations(stream.Get());
        break;
    }
    if (FAILED(written)) return written;
  }
  return document->Commit(0);
}

HRESULT ZARGatrix::ReloadDataSet() {
  cached_check_out_state_ = -1;
  checked_out_by_me_ = false;
  CWaitCursor wait;
  const HRESULT hr = LoadDataSet();
  if (SUCCEEDED(hr)) RefreshNodeImages();
  wait.Restore();
  return hr;
}

// ---- Check-out state ----

void ZARGatrix::RefreshCheckOutState() {
  cached_check_out_state_ = -1;
  checked_out_by_me_ = false;
  RefreshNodeImages();
}

LONG ZARGatrix::QueryCheckOutState() {
  if (cached_check_out_state_ != -1) return cached_check_out_state_;
  LONG state = kCheckOutNoState;
  other_check_out_ = false;
  other_check_out_state3_ = false;
  if (checked_out_by_me_) {
    state = kCheckOutByCurrentUser;
  } else if (IsLoggedIn(QueryLoginState()) && storage_) {
    ComPtr<IGdxStorageItem> item;
    LONG host_state = kCheckOutNoState;
    if (SUCCEEDED(storage_->GetItem(BstrFromUtf8(kDataSetFolder).Get(),
                                    BstrFromUtf8(kDataSetName).Get(), item.GetAddressOf())) &&
        item && SUCCEEDED(item->GetCheckOutState(&host_state))) {
      state = host_state;
    }
  }
  if (state == kCheckOutByCurrentUser) checked_out_by_me_ = true;
  if (state == kCheckOutState2 || state == kCheckOutState4) {
    other_check_out_ = true;
  }
  if (state == kCheckOutState3) other_check_out_state3_ = true;
  cached_check_out_state_ = state;
  return state;
}

HRESULT ZARGatrix::IsCheckedOut(LONG* state) {
  ModuleStateScope scope(ExtensionModuleState());
  const LONG known = QueryCheckOutState();
  if (state != nullptr) *state = known;
  return S_OK;
}

HRESULT ZARGatrix::SetBadFile() {
  ModuleStateScope scope(ExtensionModuleState());
  damage_found_ = true;
  if (bad_file_) return S_OK;
  // Damaged data must not be written back over what is stored until it is read again. Saves
  // happen in either mode, so stand-alone the flag is set as well, only without a message.
  if (!no_ui_) {
    constexpr UINT kDamagedDataHelpContext = 16;
    AfxMessageBox(LoadResourceString(IDS_DATA_SET_DAMAGED), MB_OK, kDamagedDataHelpContext);
  }
  bad_file_ = true;
  return S_OK;
}

HRESULT ZARGatrix::GetLastSaveResult(HRESULT* result) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut(result, last_save_result_);
}

HRESULT ZARGatrix::GetDamageFound(LONG* found) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut<LONG>(found, damage_found_ ? 1 : 0);
}

// ---- Check-out, check-in, undo ----

HRESULT ZARGatrix::CheckOut() {
  ModuleStateScope scope(ExtensionModuleState());
  cached_check_out_state_ = -1;
  if (!storage_) return E_FAIL;
  {
    ComPtr<IGdxStorageDocument> document;
    const HRESULT opened =
        storage_->OpenDocument(BstrFromUtf8(kDataSetFolder).Get(), BstrFromUtf8(kDataSetName).Get(),
                               kOpenDocumentMode, kCheckOutMode, document.GetAddressOf());
    if (FAILED(opened)) return opened;
  }
  try {
    return CheckOutNow();
  } catch (...) {
    // The check-out was taken but not completed: give it back rather than hold it unseen.
    UndoCheckOut();
    return E_FAIL;
  }
}

HRESULT ZARGatrix::CheckOutNow() {
  cached_check_out_state_ = -1;
  checked_out_by_me_ = false;
  if (QueryCheckOutState() != kCheckOutByCurrentUser) return E_FAIL;
  ManagerAuditWriter(LoadResourceString(IDS_AUDIT_CHECK_OUT));
  if (!no_ui_) ShowSettingsInInspector();
  return S_OK;
}

HRESULT ZARGatrix::CheckIn() {
  ModuleStateScope scope(ExtensionModuleState());
  cached_check_out_state_ = -1;
  ComPtr<IGdxSourceControl> source_control;
  if (!storage_ || FAILED(ComQuery(storage_.Get(), &source_control)) || !source_control) {
    return E_FAIL;
  }
  if (HRESULT hr = source_control->CheckIn(BstrFromUtf8(kDataSetFolder).Get(),
                                           BstrFromUtf8(kDataSetName).Get(), kCheckInRelease,
                                           kCheckInRecordVersion);
      FAILED(hr)) {
    return hr;
  }
  ManagerAuditWriter(LoadResourceString(IDS_AUDIT_CHECK_IN));
  // The host's login dialog follows the settings that were just checked in.
  ComPtr<IGdxConnectSettings> login_settings;
  if (connect_ && settings_ && SUCCEEDED(ComQuery(connect_.Get(), &login_settings)) &&
      login_settings) {
    LONG provider = 0;
    VARIANT_BOOL auto_login = VARIANT_FALSE;
    VARIANT_BOOL clear_previous = VARIANT_FALSE;
    ConfiguredSecurityProvider(&provider);
    settings_->get_AutoLogin(&auto_login);
    settings_->get_ClearPreviousUserName(&clear_previous);
    std::string provider_name;
    GetSecurityProviderInternalName(static_cast<int>(provider), &provider_name);
    login_settings->SetLoginOptions(BstrFromUtf8(provider_name).Get(),
                                    auto_login == VARIANT_TRUE ? 1 : 0,
                                    clear_previous == VARIANT_TRUE ? 1 : 0);
  }
  checked_out_by_me_ = false;
  if (!no_ui_) ShowSettingsInInspector();
  return S_OK;
}

HRESULT ZARGatrix::UndoCheckOut() {
  ModuleStateScope scope(ExtensionModuleState());
  cached_check_out_state_ = -1;
  if (!storage_) return E_FAIL;
  const Bstr folder = BstrFromUtf8(kDataSetFolder);
  const Bstr name = BstrFromUtf8(kDataSetName);
  std::string holder;
  // A host that names the holder it released lets the audit record what was undone; a holder
  // read before the undo may have changed by then in another process.
  ComPtr<IGdxSourceControl2> undo_naming_holder;
  if (SUCCEEDED(ComQuery(storage_.Get(), &undo_naming_holder)) && undo_naming_holder) {
    Bstr undone;
    if (HRESULT hr = undo_naming_holder->UndoCheckOutEx(folder.Get(), name.Get(), kUndoFlags,
                                                        undone.Out());
        FAILED(hr)) {
      return hr;
    }
    holder = Utf8FromBstr(undone.Get());
  } else {
    ComPtr<IGdxStorageItem> item;
    if (SUCCEEDED(storage_->GetItem(folder.Get(), name.Get(), item.GetAddressOf())) && item) {
      Bstr user;
      if (SUCCEEDED(item->GetCheckOutUser(user.Out()))) holder = Utf8FromBstr(user.Get());
    }
    ComPtr<IGdxSourceControl> source_control;
    if (FAILED(ComQuery(storage_.Get(), &source_control)) || !source_control) return E_FAIL;
    if (HRESULT hr = source_control->UndoCheckOut(folder.Get(), name.Get(), kUndoFlags);
        FAILED(hr)) {
      return hr;
    }
  }
  checked_out_by_me_ = false;
  ManagerAuditWriter(FormatResourceText(LoadResourceString(IDS_AUDIT_UNDO_CHECK_OUT), {holder}));
  if (!no_ui_) ShowSettingsInInspector();
  return S_OK;
}
