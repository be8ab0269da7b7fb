// ZQACWorkStnGroupRestrictions: what the computers of one workstation group may do in a project
// (one value, SR_Online). It answers IZARACPermsObj so that the restrictions of several groups
// reset, clone and merge like a permission set, but it is a class of its own: only the change
// test is shared with the product-area sets. It is checked and audited only once a host
// component has initialised it; the groups' own copies, merge targets and clones store every
// value as given.
#pragma once

#include <cstdint>

#include "hostapi/dispatch_container.h"
#include "hostapi/framework_sink.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_ac_perms_sink.h"
#include "idl/zar_gatrix.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "permissions/perms_obj_dispatch.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class ZQACWorkStnGroupRestrictions;
using WorkStnGroupRestrictionsCom =
    ComObject<ZQACWorkStnGroupRestrictions,
              DualDispatch<ZQACWorkStnGroupRestrictions, IZQACWorkStnGroupRestrictions>,
              Also<IZQACWorkStnGroupRestrictions, IDispatch>, Also<PermsObjDispatch, IZARACPermsObj>,
              IZARDispatchNotify, IPersistStream, Also<IPersistStream, IPersist>,
              IPerPropertyBrowsing, IZARPropertyInspectorCustomEdit2,
              Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>>;

class ZQACWorkStnGroupRestrictions final : public PermsObjDispatch,
                                           public WorkStnGroupRestrictionsCom {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr uint32_t kRecordVersion = 1;
  static constexpr DISPID kSrOnlineId = 1;

  ZQACWorkStnGroupRestrictions() = default;
  ~ZQACWorkStnGroupRestrictions();

  static DispatchEntries<ZQACWorkStnGroupRestrictions> DispatchMembers();

  // One IUnknown, ComObject's, for the IZARACPermsObj half too.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return WorkStnGroupRestrictionsCom::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return WorkStnGroupRestrictionsCom::AddRef(); }
  ULONG Release() override { return WorkStnGroupRestrictionsCom::Release(); }

  // IZQACWorkStnGroupRestrictions
  HRESULT get_SR_Online(LONG* value) override;
  HRESULT put_SR_Online(LONG value) override;

  // IZARACPermsObj
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT Reset(eResetType type) override;
  HRESULT Clone(IZARACPermsObj** copy) override;
  HRESULT Merge(IZARACPermsObj* target) override;
  HRESULT ShowHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelpProp(IUnknown* help, LONG property_id) override;

  // IZARDispatchNotify: the group that shows the object gives the help.
  HRESULT PropertyChanged() override;
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override;

  // IPersistStream: the record version and SR_Online.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IPerPropertyBrowsing: the two values of SR_Online.
  HRESULT GetDisplayString(DISPID id, BSTR* text) override;
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override;
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override;
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override;

  // IZARPropertyInspectorCustomEdit2: a display name, nothing else.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                  LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT HasCustomEditDialog(DISPID id) override;

 private:
  bool initialized() const { return manager_ != nullptr; }

  LONG sr_online_ = 1;
  bool dirty_ = false;
  ComPtr<IZARFrameWorkSink> framework_sink_;
  ComPtr<IZARACPermsSink> parent_;
  ComPtr<IZARGatrix> manager_;
  ComPtr<IGdxConnect> connection_;
  // Remembered by the first change test and never refreshed.
  BSTR login_user_name_ = nullptr;
};
