/*
 * Finds the host's audit settings through its manager extension and checks whether auditing is on;
 * only then does it build and post a record. PostAuditRecord can also be called alone with a log
 * the caller already holds.
 */
#include "manager/audit_writer.h"

#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_extensions.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"

HRESULT WriteAuditEntry(std::string_view message, IUnknown* host, int title_id, int source_id) {
  if (host == nullptr) return E_FAIL;
  ComPtr<IGdxExtensions> extensions;
  if (FAILED(ComQuery(host, &extensions))) return E_FAIL;
  ComPtr<IUnknown> found;
  // Any result other than S_OK, success codes included, ends the write and goes back to the caller
  // unchanged.
  if (HRESULT hr = extensions->FindGdxExtension(CLSID_GdxManagerExtension, found.GetAddressOf());
      hr != S_OK) {
    return hr;
  }
  ComPtr<IGdxManagerExtension> manager_extension;
  if (FAILED(ComQuery(found.Get(), &manager_extension))) return E_FAIL;
  ComPtr<IUnknown> settings_object;
  if (HRESULT hr =
          manager_extension->GetObject(CLSID_GdxAuditSettings, settings_object.GetAddressOf());
      hr != S_OK) {
    return hr;
  }
  ComPtr<IGdxAuditSettings> settings;
  ComPtr<IGdxAuditLog> log;
  if (FAILED(ComQuery(settings_object.Get(), &settings)) ||
      FAILED(ComQuery(extensions.Get(), &log))) {
    return E_FAIL;
  }
  // GetAuditEnabled's result is not looked at. Because enabled starts at 0, a call that fails
  // without writing it counts as auditing off.
  LONG enabled = 0;
  settings->GetAuditEnabled(&enabled);
  if (enabled == 0) return S_OK;

  return PostAuditRecord(log.Get(), message, title_id, source_id);
}

HRESULT PostAuditRecord(IGdxAuditLog* log, std::string_view message, int title_id,
                        int source_id, std::string_view object_name) {
  if (log == nullptr) return E_FAIL;
  ComPtr<IAuditRecord> record;
  if (CoCreateInstance(CLSID_AuditRecord, nullptr, CLSCTX_INPROC_SERVER, IidOf<IAuditRecord>(),
                       record.ReleaseAndGetVoidAddress()) != S_OK ||
      !record) {
    return S_OK;
  }
  // The message goes out as the caller wrote it: the host adds time, user and machine.
  record->put_Kind(0);
  record->put_Title(BstrFromUtf8(LoadResourceString(title_id)).Get());
  record->put_Message(BstrFromUtf8(message).Get());
  record->put_Source(BstrFromUtf8(LoadResourceString(source_id)).Get());
  // An empty object name sets nothing, leaving the record's object as created.
  if (!object_name.empty()) record->put_ObjectName(BstrFromUtf8(object_name).Get());
  // PostRecord's result is not checked; S_OK is answered once the record has been handed over.
  log->PostRecord(record.Get());
  return S_OK;
}
