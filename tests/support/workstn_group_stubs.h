// A workstation group's interface with every operation answering E_NOTIMPL, for group doubles
// in tests: a double lists it as an interface and overrides only what the code under test asks.
//
//   class GroupDouble : public ComObject<GroupDouble, ZARACWorkstnGroupStubs, ...> {...};
#pragma once

#include "idl/zar_ac_workstn_group.h"
#include "tests/support/dispatch_stubs.h"

struct ZARACWorkstnGroupStubs : DispatchStubs<IZARACWorkstnGroup> {
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Description(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Description(BSTR) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return E_NOTIMPL; }
  HRESULT Initialize(HWND, IGdxExtensions*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT Select() override { return E_NOTIMPL; }
  HRESULT RemoveFromNavigator() override { return E_NOTIMPL; }
  HRESULT RefreshNodes(LONG) override { return E_NOTIMPL; }
  HRESULT IsWkstnInWkstnGroup(BSTR) override { return E_NOTIMPL; }
  HRESULT GetWkstnGroupRestrictions(IUnknown**) override { return E_NOTIMPL; }
};
