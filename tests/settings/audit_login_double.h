// The host's login object as the settings objects reach it for their audit trail: it finds the
// manager extension and its audit settings (auditing on or off as the test says) and keeps the
// message, title and source of every entry posted.
#pragma once

#include <string>
#include <vector>

#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"

namespace settings_test {

class AuditLoginDouble
    : public ComObject<AuditLoginDouble, IGdxConnect, IGdxExtensions, IGdxAuditLog,
                       IGdxManagerExtension, IGdxAuditSettings> {
 public:
  struct Entry {
    std::string message;
    std::string title;
    std::string source;
  };
  bool auditing = true;
  std::vector<Entry> entries;

  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const Entry& entry : entries) messages.push_back(entry.message);
    return messages;
  }

  HRESULT GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) override {
    *state = kGdxLoggedInOnline;
    for (BSTR* text : {user, server, server_alias}) *text = nullptr;
    return S_OK;
  }
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    return Hand(clsid == CLSID_GdxManagerExtension, extension);
  }
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override {
    return Hand(clsid == CLSID_GdxAuditSettings, object);
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = auditing ? 1 : 0;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    Bstr message, title, source;
    record->get_Message(message.Out());
    record->get_Title(title.Out());
    record->get_Source(source.Out());
    entries.push_back({Utf8FromBstr(message.Get()), Utf8FromBstr(title.Get()),
                       Utf8FromBstr(source.Get())});
    return S_OK;
  }
  HRESULT GetSettingsObject(BSTR, IUnknown** object) override { return Hand(false, object); }

 private:
  HRESULT Hand(bool found, IUnknown** object) {
    *object = found ? static_cast<IGdxConnect*>(this) : nullptr;
    if (!found) return E_FAIL;
    AddRef();
    return S_OK;
  }
};

}  // namespace settings_test
