// The base of every product-area permission set: attachment to its owning node, the set's name,
// the default answers to the property inspector, help, and the change check with its audit entry
// that every right setter runs. A set derives from it and from PermsComObject, which lists the
// interfaces every set answers, and forwards its IUnknown to ComObject. Every COM method of a set
// runs under the extension's module state, so its texts come from the extension's library
// whoever calls.
#pragma once

#include <string>

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_perms_sink.h"
#include "idl/zar_gatrix.h"
#include "module/extension_module.h"
#include "module/object_map.h"
#include "permissions/new_set.h"
#include "permissions/perms_obj_dispatch.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class PermsObjectBase : public PermsObjDispatch,
                        public IZARACPermsObj_Priv,
                        public IZARPropertyInspectorCustomEdit,
                        public IZARPropertyReadOnly {
 public:
  // IZARACPermsObj (Reset, Clone and Merge are each set's own)
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT ShowHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelpProp(IUnknown* help, LONG property_id) override;

  // IZARACPermsObj_Priv
  HRESULT IsLoaded() override;

  // IZARPropertyInspectorCustomEdit: no custom editing, names or icons by default.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id, LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;

  // IZARPropertyReadOnly: the administrators group's rights are shown but cannot be changed.
  HRESULT IsPropertyReadOnly(IDispatch* object, DISPID id, VARIANT_BOOL* read_only) override;

  // Help of the set; each set gives its own topics.
  virtual std::string GetHelpFile() const;
  virtual LONG GetHelpTopic() const = 0;
  virtual std::string GetCompanionHelpFile() const;
  virtual LONG GetCompanionHelpTopic() const = 0;
  // 0 when the property has no topic.
  virtual LONG GetPropertyHelpTopic(DISPID id) const = 0;

 protected:
  PermsObjectBase() = default;
  virtual ~PermsObjectBase();
  PermsObjectBase(const PermsObjectBase&) = delete;
  PermsObjectBase& operator=(const PermsObjectBase&) = delete;

  // Clone's first step: a new unattached set of class `clsid` with this set's name, made by the
  // extension's own object map, so that a clone never depends on what is registered.
  template <typename I>
  HRESULT NewClone(REFCLSID clsid, ComPtr<IZARACPermsObj>* copy, ComPtr<I>* rights) {
    return CreateNamedSet(FindObjectMapCreator(clsid), name_, copy, rights);
  }

  // True when the logged-in user holds EditGatrix.
  bool CanEditGatrix();
  // Whether a setter may store `new_value`: always for a set without owner and for an unchanged
  // value; otherwise only with EditGatrix, and then the change is audited with the text of
  // `message_id` filled with the group name and the arguments (or the two values).
  bool ApprovePermissionChange(LONG new_value, LONG old_value, int message_id,
                               const char* argument1, const char* argument2);
  // True when the owning node's group is the administrators group.
  bool InAdminGroup();
  bool attached() const { return parent_ != nullptr; }
  BSTR name() const { return name_; }
  // The owning group's name; empty without an owner.
  std::string GroupName();
  // An error box with string `message_id`, only when the host's user interface is there.
  void ShowErrorBox(int message_id);
  // The audit entry of an allowed change, for setters that check the change themselves rather
  // than through ApprovePermissionChange.
  void WritePermissionAudit(const std::string& message);
  // A stored name as Load takes it: copied up to its first zero unit, held as null when that
  // leaves nothing.
  // Keep takes it only when the set has no name yet (or an empty one); replace always, attached
  // or not (put_Name refuses both).
  void KeepStoredName(BSTR name);
  void ReplaceStoredName(BSTR name);
  void MarkLoaded() { loaded_ = 1; }

 private:
  BSTR name_ = nullptr;
  // Remembered by the first check that reads it and never refreshed; the built-in administrator
  // is never remembered, so each check asks for that login again.
  BSTR login_user_name_ = nullptr;
  LONG loaded_ = 0;
  ComPtr<IZARACPermsSink> parent_;
  ComPtr<IZARFrameWorkSink> framework_sink_;
  ComPtr<IGdxConnect> connection_;
  ComPtr<IZARGatrix> manager_;
};

// The COM object of the set `Set` with the product-area interface `I`: I and its IDispatch, the
// base's interfaces, IPersistStream with IPersist (the permissions list asks IPersist for the
// class), then the set's extra interfaces.
template <typename Set, typename I, typename... Extra>
using PermsComObject =
    ComObject<Set, DualDispatch<Set, I>, Also<I, IDispatch>, Also<PermsObjectBase, IZARACPermsObj>,
              Also<PermsObjectBase, IZARACPermsObj_Priv>,
              Also<PermsObjectBase, IZARPropertyInspectorCustomEdit>,
              Also<PermsObjectBase, IZARPropertyReadOnly>, IPersistStream,
              Also<IPersistStream, IPersist>, Extra...>;
