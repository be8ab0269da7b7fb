// The host's property inspector: lists the properties of the shown objects through their type
// information, reads their values through IDispatch, and lets the user (or a test) change them,
// honouring what the objects answer about read-only, hidden and custom-edited properties.
#pragma once

#include <string>
#include <vector>

#include "hostapi/inspector.h"
#include "hostapi/handles.h"
#include "platform/automation/variant.h"
#include "platform/com/com_object.h"

class PropertyInspector : public ComObject<PropertyInspector, IZARPropertyDispatch3> {
 public:
  struct Property {
    size_t object = 0;  // which shown object it belongs to
    DISPID id = 0;
    std::u16string name;       // the object's custom name when it gives one
    std::u16string type_name;  // the name in the type information, whatever is shown
    VARTYPE type = VT_EMPTY;
    bool read_only = false;
    bool custom_edit = false;  // the object offers its own dialog for it
    bool dialog_only = false;  // and takes no typed value (the dialog's HasCustomEditDialog)
    bool has_value = false;
    Variant value;
    // The object's drop-down list (text and cookie), when it offers one.
    std::vector<std::pair<std::u16string, DWORD>> choices;
    bool expanded = false;  // an object-valued property the object asked to open
    bool hidden = false;    // left out of the view by the object's visibility rule
  };

  // The rows shown: hidden properties left out.
  const std::vector<Property>& properties() const { return properties_; }
  // Every property of the type information in its order, hidden ones too (marked), for a host
  // that lists what an object carries rather than what a person may see; never set through.
  const std::vector<Property>& all_properties() const { return all_properties_; }
  // With `object`, the row of that shown object: objects shown side by side may share ids.
  static constexpr size_t kAnyObject = static_cast<size_t>(-1);
  const Property* Find(DISPID id, size_t object = kAnyObject) const;
  size_t object_count() const { return objects_.size(); }
  bool read_only() const { return read_only_; }
  // The owner told of changes, given with the shown objects; a view of an object that one of
  // them holds tells the same owner.
  IZARDispatchNotify* notify() const { return notify_.Get(); }

  // The user's actions on the shown property `id` (the first listed with that id, or the one of
  // `object`).
  // E_ACCESSDENIED for a read-only property; a veto of the object's change hook is returned,
  // and so is S_FALSE from an object that refused the value itself (it has said why).
  HRESULT SetValue(DISPID id, const VARIANT& value, size_t object = kAnyObject);
  HRESULT EditWithDialog(DISPID id, HWND owner, size_t object = kAnyObject);
  // Picks an entry of the property's drop-down list by its cookie; the value put is what the
  // object maps the cookie to, else the entry's text for a text property, else the cookie.
  HRESULT Choose(DISPID id, DWORD cookie, size_t object = kAnyObject);

  void Shutdown() { ReleaseObject(); }
  void FinalRelease() { Shutdown(); }
  IUnknown* QueryExtraInterface(REFIID riid);

  HRESULT ReleaseObject() override;
  HRESULT RefreshObject() override;
  HRESULT SetObjectEx(IZARIDispatchContainer* container, IZARDispatchNotify* notify,
                      LONG read_only) override;
  HRESULT RefreshValues() override;
  HRESULT RebuildView() override;
  HRESULT ShowObject(IDispatch* object, IZARDispatchNotify* notify, LONG read_only) override;

 private:
  struct Listed {
    DISPID id;
    std::u16string name;
    VARTYPE type;
    bool settable;
  };
  HRESULT ListProperties(IDispatch* object, std::vector<Listed>* out);
  HRESULT Rebuild();
  void ReadValue(Property* property);
  Property* FindRow(DISPID id, size_t object);

  std::vector<ComPtr<IDispatch>> objects_;
  ComPtr<IZARDispatchNotify> notify_;
  bool read_only_ = false;
  bool intersect_ = true;
  std::vector<Property> properties_;
  std::vector<Property> all_properties_;
};
