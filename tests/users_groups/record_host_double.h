// What a user or group record reaches in tests: the host's extension list (auditing on, the
// manager the test gives, none: the look-up fails) and the owning node's rename sink. Each notes
// its calls in one log the test shares.
#pragma once

#include <string>
#include <vector>

#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"

namespace users_groups_test {

class RecordHost : public ComObject<RecordHost, IGdxExtensions, IGdxExtPropNotify, IGdxAuditLog,
                                    IGdxManagerExtension, IGdxAuditSettings> {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<std::string> titles_and_sources;
  ComPtr<IUnknown> manager;
  GUID own{};  // reports about this object are marked "(own)"

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    if (clsid == CLSID_ZARGatrix) return Hand(manager.Get(), extension);
    return Hand(clsid == CLSID_GdxManagerExtension ? Self() : nullptr, extension);
  }
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override {
    return Hand(clsid == CLSID_GdxAuditSettings ? Self() : nullptr, object);
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = 1;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    Bstr message, title, source;
    record->get_Message(message.Out());
    record->get_Title(title.Out());
    record->get_Source(source.Out());
    log->push_back("audit " + Utf8FromBstr(message.Get()));
    titles_and_sources.push_back(Utf8FromBstr(title.Get()) + " / " + Utf8FromBstr(source.Get()));
    return S_OK;
  }
  HRESULT GetSettingsObject(BSTR, IUnknown** object) override { return Hand(nullptr, object); }
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    log->push_back("PropChanged " + std::to_string(property_id) +
                   (object != nullptr && *object == own ? " (own)" : ""));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    log->push_back("ObjectDeleted");
    return S_OK;
  }

 private:
  IUnknown* Self() { return static_cast<IGdxExtensions*>(this); }
  static HRESULT Hand(IUnknown* found, IUnknown** object) {
    *object = found;
    if (found == nullptr) return E_FAIL;
    found->AddRef();
    return S_OK;
  }
};

// The owning node (Sink is IZARACGroupSink or IZARACUserSink): it answers the name check as
// told and notes each call.
template <typename Sink>
class RenameSinkDouble : public ComObject<RenameSinkDouble<Sink>, Sink> {
 public:
  std::vector<std::string>* log = nullptr;
  HRESULT answer = S_OK;
  HRESULT CanChangeName(GUID*, BSTR name) override {
    log->push_back("CanChangeName " + Utf8FromBstr(name));
    return answer;
  }
  HRESULT NameChanged(GUID*) override {
    log->push_back("NameChanged");
    return S_OK;
  }
};

}  // namespace users_groups_test
