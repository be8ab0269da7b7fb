// Stands in for the approval-group configuration inside the e-signature configuration: it keeps
// what Initialize gives it (the audit sink too, so a test can write entries through it as the
// real object does) and notes the help requests passed on to it.
#pragma once

#include <vector>

#include "hostapi/dispatch_container.h"
#include "idl/zar_gatrix_esig_approval_group_properties.h"
#include "platform/com/com_object.h"
#include "platform/storage/stream.h"

namespace settings_test {

// Replaces the real approval-group object once the e-signature fixture swaps its class in. Every
// inspector, persistence and dispatch call gets a fixed answer, so only Initialize and
// UpdateContextIdInfo leave a trace that a test can check.
class ApprovalGroupDouble
    : public ComObject<ApprovalGroupDouble, IZARGatrixESigApprovalGroupProperties,
                       Also<IZARGatrixESigApprovalGroupProperties, IDispatch>, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARDispatchNotify> {
 public:
  // One forwarded help request: the object pointer and property id as the configuration passed
  // them. The pointer is kept without a reference, so it is only good for comparison.
  struct HelpAsked {
    IDispatch* object;
    DISPID id;
  };
  // What the last one created was asked, for a test that cannot reach it otherwise.
  static inline std::vector<HelpAsked> help_asked;
  // A success code that no other method here returns, so a test can tell that the configuration
  // passed the double's answer back unchanged instead of making up its own.
  static constexpr HRESULT kHelpAnswer = static_cast<HRESULT>(0x00040777);

  // Keeps a reference to the sink given to Initialize. In the e-signature tests that sink is the
  // configuration that owns this double, so the two hold each other until Initialize is called
  // again with null, as the fixture's TearDown does.
  ComPtr<IZARESigApprovalGroupAudit> audit;

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT Initialize(IGdxConnect*, IZARGatrix*, IZARESigApprovalGroupAudit* given, LONG,
                     LONG) override {
    audit = given;
    return S_OK;
  }
  HRESULT RefreshGroups() override { return S_OK; }
  HRESULT get_Property(LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT AutoExpandNextTime() override { return S_OK; }
  // S_FALSE with the outputs untouched, because the double holds no cells.
  HRESULT GetApprovalGroup(LONG, LONG, BSTR*, GUID*) override { return S_FALSE; }
  HRESULT PutApprovalGroup(LONG, LONG, BSTR, LONG) override { return S_OK; }
  HRESULT SetDefaultGroup(LONG, LONG, GUID) override { return S_OK; }
  HRESULT GetDefaultString(LONG, LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetNotAssignedString(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetReadOnly(LONG) override { return S_OK; }
  HRESULT get_ApprovalGroupCheckin1(BSTR* group) override { return None(group); }
  HRESULT put_ApprovalGroupCheckin1(BSTR) override { return S_OK; }
  HRESULT get_ApprovalGroupCheckin2(BSTR* group) override { return None(group); }
  HRESULT put_ApprovalGroupCheckin2(BSTR) override { return S_OK; }
  HRESULT get_ApprovalGroupDestroy1(BSTR* group) override { return None(group); }
  HRESULT put_ApprovalGroupDestroy1(BSTR) override { return S_OK; }
  HRESULT get_ApprovalGroupDestroy2(BSTR* group) override { return None(group); }
  HRESULT put_ApprovalGroupDestroy2(BSTR) override { return S_OK; }

  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream*, BOOL) override { return S_OK; }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

  HRESULT PropertyChanged() override { return S_OK; }
  // Appends to the static list shared by every instance, which is why the fixture clears it in
  // SetUp, then answers kHelpAnswer.
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override {
    help_asked.push_back({object, id});
    return kHelpAnswer;
  }

 private:
  // Sets the string to null, so each ApprovalGroup getter reports an empty group with S_OK.
  static HRESULT None(BSTR* text) {
    *text = nullptr;
    return S_OK;
  }
};

}  // namespace settings_test
