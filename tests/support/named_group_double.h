// A group record for tests that need only its name and its GUID (lists, menus, look-ups by
// GUID); every other operation answers E_NOTIMPL.
#pragma once

#include <string>

#include "idl/zar_guid_identification.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "tests/support/group_record_stubs.h"

class NamedGroupDouble final
    : public ComObject<NamedGroupDouble, ZARACGroupObjStubs, IZARGUIDIdentification> {
 public:
  std::u16string name;
  GUID guid{};

  HRESULT get_Name(BSTR* out) override {
    *out = Bstr(name).Detach();
    return S_OK;
  }
  HRESULT IsEqualGUID(GUID* asked) override { return *asked == guid ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }
};
