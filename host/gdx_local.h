// GdxLocal, the host's local service object: login state, login options, the project store with
// its source control (also as the library storage), the extension list with its change fan-out,
// and the audit log. The host builds it from GdxLocalOptions and adds the extensions it creates;
// Shutdown stops them and drops them, which breaks the cycles between them and this object.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "host/audit_log.h"
#include "host/gdx_projects.h"
#include "host/gdx_local_options.h"
#include "host/one_step_change.h"
#include "host/store_project.h"
#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_storage.h"
#include "platform/com/com_object.h"

class GdxLocal final
    : public ComObject<GdxLocal, IGdxConnect, IGdxConnectSettings, IGdxLibraryStorage,
                       Also<IGdxLibraryStorage, IGdxStorage>, IGdxSourceControl,
                       IGdxSourceControl2, IGdxExtensions,
                       IGdxExtPropNotify, IGdxAuditLog, IGdxOneStepChange> {
 public:
  static constexpr bool kAggregatable = false;

  // The store file is opened at the first call that needs it, so a locked or damaged store
  // shows in that call's result rather than stopping the host.
  static HRESULT Create(const GdxLocalOptions& options, ComPtr<GdxLocal>* local);

  // Adds an extension the host created; FindGdxExtension finds it by `clsid`.
  HRESULT AddExtension(REFCLSID clsid, IUnknown* extension);
  // Shuts down every extension the host added (IGdxExtension or IGdxExtensionNoTQ) and releases
  // the whole list.
  void Shutdown();
  // A login that failed on this object: from now on it answers that nobody is logged in, so
  // that the extensions it started save nothing at their shut-down.
  void EndLogin();

  ~GdxLocal();

  ProjectStore& store() { return *store_; }
  // The host's projects, found among the extensions as CLSID_GdxProjects.
  GdxProjects& projects() { return *projects_; }
  AuditLog& audit_log() { return *audit_log_; }

  // IGdxConnect
  HRESULT GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) override;
  // IGdxConnectSettings
  HRESULT SetLoginOptions(BSTR provider, LONG auto_login, LONG clear_previous_user_name) override;
  HRESULT GetLoginOptions(BSTR* provider, LONG* auto_login,
                          LONG* clear_previous_user_name) override;
  // IGdxStorage
  HRESULT OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                       IGdxStorageDocument** document) override;
  HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                         IGdxStorageDocument** document) override;
  HRESULT ItemExists(BSTR folder, BSTR name) override;
  HRESULT GetItemCount(BSTR folder, LONG* count) override;
  HRESULT GetItemName(BSTR folder, LONG index, BSTR* name) override;
  HRESULT GetStoreFile(BSTR* path) override;
  HRESULT GetCurrentUser(BSTR* user) override;
  HRESULT GetMachineName(BSTR* machine) override;
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) override;
  // IGdxSourceControl
  HRESULT CheckIn(BSTR folder, BSTR name, LONG keep_checked_out, LONG record_version) override;
  HRESULT UndoCheckOut(BSTR folder, BSTR name, LONG flags) override;
  // IGdxSourceControl2
  HRESULT UndoCheckOutEx(BSTR folder, BSTR name, LONG flags, BSTR* undone_holder) override;
  // IGdxExtensions
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override;
  // IGdxExtPropNotify
  HRESULT PropChanged(const GUID* object, LONG property_id) override;
  HRESULT ObjectDeleted(const GUID* object) override;
  // IGdxAuditLog
  HRESULT PostRecord(IAuditRecord* record) override;
  HRESULT GetSettingsObject(BSTR clsid_text, IUnknown** object) override;
  // IGdxOneStepChange
  HRESULT BeginOneStepChange(BSTR folder, BSTR name) override;
  HRESULT EndOneStepChange(BSTR folder, BSTR name) override;

 private:
  template <typename Call>
  void NotifyExtensions(Call call);

  GdxLocalOptions options_;
  std::shared_ptr<StoreDatabase> database_;
  std::shared_ptr<ProjectStore> store_;
  std::unique_ptr<AuditLog> audit_log_;
  // Looks the manager up in this object's extension list, which it must not outlive.
  ComPtr<GdxProjects> projects_;
  // In the order added: the host's own extensions first, then those the host created.
  std::vector<std::pair<CLSID, ComPtr<IUnknown>>> extensions_;
  bool notifying_ = false;
};
