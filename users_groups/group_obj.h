// ZARACGroupObj: the data of one group (its identity GUID, name and description) as its group
// node owns it. It keeps the renaming rules, writes the rename's audit entry, tells the rest of
// the extension about changed names and descriptions, and reads and writes its part of the
// group's record.
#pragma once

#include <cstdint>

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_sink.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_load_outcome.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class ZARACGroupObj final
    : public ComObject<ZARACGroupObj, DualDispatch<ZARACGroupObj, IZARACGroupObj>,
                       Also<IZARACGroupObj, IDispatch>, IZARGUIDIdentification, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARLoadOutcome> {
 public:
  static constexpr bool kAggregatable = false;
  // The property ids that PropChanged reports.
  static constexpr LONG kNameId = 3;
  static constexpr LONG kDescriptionId = 4;
  static constexpr uint32_t kVersion = 1;

  ZARACGroupObj();
  ~ZARACGroupObj();
  ZARACGroupObj(const ZARACGroupObj&) = delete;
  ZARACGroupObj& operator=(const ZARACGroupObj&) = delete;

  static DispatchEntries<ZARACGroupObj> DispatchMembers();

  // IZARACGroupObj
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT get_Description(BSTR* description) override;
  HRESULT put_Description(BSTR description) override;
  HRESULT Reset(eResetType type) override;

  // IZARGUIDIdentification
  HRESULT IsEqualGUID(GUID* guid) override;
  HRESULT GetGUID(GUID* guid) override;

  // IPersistStream. Load starts after the leading GUID, which the group list reads itself.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARLoadOutcome: whether the last Load met a record of another version.
  HRESULT GetLoadOutcome(LONG* outcome) override;

 private:
  // Tells the other extensions through the host's extension list.
  void NotifyPropChanged(LONG property_id);

  GUID guid_{};
  BSTR name_ = nullptr;
  BSTR description_ = nullptr;
  uint32_t version_ = kVersion;
  bool dirty_ = true;
  LONG load_outcome_ = kLoadOutcomeRead;
  ComPtr<IZARFrameWorkSink> framework_sink_;
  ComPtr<IZARACGroupSink> parent_;
  ComPtr<IGdxExtensions> extensions_;
};
