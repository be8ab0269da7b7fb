// A workstation list for the manager's tests: it holds no group, answers the calls the manager
// makes at start-up and shut-down, and writes back the "Workstations" stream it loaded
// unchanged (the valid empty one when it loaded none).
#pragma once

#include "idl/zar_ac_workstation_list.h"
#include "platform/com/com_object.h"
#include "tests/support/kept_stream_bytes.h"

class WorkstationListDouble : public ComObject<WorkstationListDouble, IZARACWorkstationList,
                                                Also<IZARACWorkstationList, IDispatch>> {
 public:
  // IDispatch: only early-bound callers so far.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argument_error) override;

  HRESULT Initialize(HWND window, IGdxExtensions* extensions) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) override;
  HRESULT Shutdown() override;
  HRESULT RemoveFromNavigator() override;
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT LoadWorkstations(IStream* stream) override;
  HRESULT SaveWorkstations(IStream* stream) override;
  HRESULT GetWorkstnGroupCount(LONG* count) override;
  HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                              IZARACWorkstnGroup** groups) override;
  HRESULT GetPermsFromWkstnGroups(BSTR workstation, LONG size, IZARACWorkstnGroup** groups,
                                  GUID* perm_type, IUnknown** perms) override;

 private:
  KeptStreamBytes kept_;
};
