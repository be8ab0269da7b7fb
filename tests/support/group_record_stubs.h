// A group record's interface with every operation answering E_NOTIMPL, for group doubles in
// tests: a double lists it as an interface and overrides only what the code under test asks.
//
//   class GroupDouble : public ComObject<GroupDouble, ZARACGroupObjStubs, ...> {...};
#pragma once

#include "idl/zar_ac_group_obj.h"
#include "tests/support/dispatch_stubs.h"

struct ZARACGroupObjStubs : DispatchStubs<IZARACGroupObj> {
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Description(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Description(BSTR) override { return E_NOTIMPL; }
  HRESULT Reset(eResetType) override { return E_NOTIMPL; }
};
