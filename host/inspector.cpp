/*
 * Shows the properties of one or several IDispatch objects as rows built from their type
 * information, and writes changes back through Invoke. SetObjectEx and ShowObject replace the
 * shown objects and call Rebuild, which lists each object's property gets, asks the object's
 * optional visibility, read-only, custom-edit, browsing and auto-expand interfaces about each, and
 * reads its value. properties_ holds the visible rows and all_properties_ every row; rows refer to
 * their object by index into objects_. SetValue, EditWithDialog and Choose find a visible row by
 * DISPID and object index, change the value, notify the sink and reread every value.
 */
#include "host/inspector.h"

#include <algorithm>

#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "platform/com/task_memory.h"
#include "platform/automation/typeinfo.h"

namespace {

// A property get with no arguments and no exception or argument-error details asked for.
HRESULT GetProperty(IDispatch* object, DISPID id, VARIANT* value) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                        nullptr, nullptr);
}

HRESULT PutProperty(IDispatch* object, DISPID id, const VARIANT& value) {
  Variant arg;
  // Copied because DISPPARAMS takes a non-const array; a failed copy returns before any call.
  if (HRESULT hr = VariantCopy(arg.Get(), &value); FAILED(hr)) return hr;
  // A property put needs its one argument named DISPID_PROPERTYPUT, hence one named argument out
  // of one.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {arg.Get(), &named, 1, 1};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                        nullptr, nullptr, nullptr);
}

// The drop-down list of a property; the arrays and strings come from the task allocator.
std::vector<std::pair<std::u16string, DWORD>> Choices(IPerPropertyBrowsing* browsing,
                                                      DISPID id) {
  std::vector<std::pair<std::u16string, DWORD>> choices;
  CALPOLESTR strings = {0, nullptr};
  CADWORD cookies = {0, nullptr};
  if (browsing->GetPredefinedStrings(id, &strings, &cookies) == S_OK) {
    // Only as many entries as both arrays hold are paired, and a null string becomes empty text.
    const ULONG count = std::min(strings.cElems, cookies.cElems);
    for (ULONG i = 0; i < count && strings.pElems && cookies.pElems; ++i) {
      choices.emplace_back(strings.pElems[i] ? strings.pElems[i] : u"", cookies.pElems[i]);
    }
  }
  // Freed whatever the result of GetPredefinedStrings; when nothing was returned the arrays are
  // still empty and null, and freeing null does nothing.
  for (ULONG i = 0; i < strings.cElems && strings.pElems; ++i) CoTaskMemFree(strings.pElems[i]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  return choices;
}

}  // namespace

// Requests for IZARPropertyDispatch or IZARPropertyDispatch2 are answered with the
// IZARPropertyDispatch3 pointer; every other IID gets null here.
IUnknown* PropertyInspector::QueryExtraInterface(REFIID riid) {
  if (IsEqualIID(riid, IidOf<IZARPropertyDispatch>()) ||
      IsEqualIID(riid, IidOf<IZARPropertyDispatch2>())) {
    return static_cast<IZARPropertyDispatch3*>(this);
  }
  return nullptr;
}

// Only visible rows are searched, so hidden properties cannot be set, chosen or edited; with
// kAnyObject the first row with the DISPID wins.
const PropertyInspector::Property* PropertyInspector::Find(DISPID id, size_t object) const {
  for (const Property& p : properties_) {
    if (p.id == id && (object == kAnyObject || p.object == object)) return &p;
  }
  return nullptr;
}

PropertyInspector::Property* PropertyInspector::FindRow(DISPID id, size_t object) {
  // The returned row lives in properties_ and is invalid once Rebuild or ReleaseObject clears that
  // list.
  return const_cast<Property*>(Find(id, object));
}

HRESULT PropertyInspector::ReleaseObject() {
  // Moved out first: a released object may call back into the inspector.
  std::vector<ComPtr<IDispatch>> objects = std::move(objects_);
  ComPtr<IZARDispatchNotify> notify = std::move(notify_);
  // Cleared after the move because a moved-from vector is only valid, not known to be empty.
  objects_.clear();
  properties_.clear();
  all_properties_.clear();
  read_only_ = false;
  return S_OK;
}

HRESULT PropertyInspector::SetObjectEx(IZARIDispatchContainer* container,
                                       IZARDispatchNotify* notify, LONG read_only) {
  if (container == nullptr) return E_POINTER;
  LONG count = 0;
  BOOL intersect = 1;
  // Every object is fetched before the old ones are released, so a failing GetCount, GetIntersect
  // or GetAt leaves the current view as it was.
  if (HRESULT hr = container->GetCount(&count); FAILED(hr)) return hr;
  if (HRESULT hr = container->GetIntersect(&intersect); FAILED(hr)) return hr;
  std::vector<ComPtr<IDispatch>> objects;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IDispatch> object;
    if (HRESULT hr = container->GetAt(i, object.GetAddressOf()); FAILED(hr)) return hr;
    objects.push_back(std::move(object));
  }
  // ReleaseObject also resets the read-only flag, which is then set afresh.
  ReleaseObject();
  objects_ = std::move(objects);
  notify_ = notify;
  read_only_ = read_only != 0;
  intersect_ = intersect != 0;
  return Rebuild();
}

HRESULT PropertyInspector::ShowObject(IDispatch* object, IZARDispatchNotify* notify,
                                      LONG read_only) {
  if (object == nullptr) return E_POINTER;
  ReleaseObject();
  objects_.emplace_back(object);
  notify_ = notify;
  read_only_ = read_only != 0;
  // A single object always uses common mode, which for one object lists all its properties.
  intersect_ = true;
  return Rebuild();
}

HRESULT PropertyInspector::RefreshObject() { return Rebuild(); }
HRESULT PropertyInspector::RebuildView() { return Rebuild(); }

// Values are reread for visible and hidden rows alike; a failed get only clears has_value, so this
// always returns S_OK.
HRESULT PropertyInspector::RefreshValues() {
  for (Property& p : properties_) ReadValue(&p);
  for (Property& p : all_properties_) ReadValue(&p);
  return S_OK;
}

HRESULT PropertyInspector::ListProperties(IDispatch* object, std::vector<Listed>* out) {
  UINT count = 0;
  if (HRESULT hr = object->GetTypeInfoCount(&count); FAILED(hr)) return hr;
  // S_FALSE is not a failure, so Rebuild goes on with an empty list for this object, which in
  // common mode empties the whole view.
  if (count == 0) return S_FALSE;  // no type information: nothing to list
  ComPtr<ITypeInfo> info;
  if (HRESULT hr = object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.GetAddressOf()); FAILED(hr)) {
    return hr;
  }
  TYPEATTR* attributes = nullptr;
  if (HRESULT hr = info->GetTypeAttr(&attributes); FAILED(hr)) return hr;
  const UINT functions = attributes->cFuncs;
  // Only the function count is needed, so the attributes are released at once.
  info->ReleaseTypeAttr(attributes);
  std::vector<DISPID> settable;
  for (UINT i = 0; i < functions; ++i) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(i, &function))) continue;
    const DISPID id = function->memid;
    const INVOKEKIND kind = function->invkind;
    // The element type of the get is the property's type.
    const VARTYPE type = function->elemdescFunc.tdesc.vt;
    info->ReleaseFuncDesc(function);
    // Put and putref entries are only remembered by DISPID; after the loop they mark the matching
    // get settable, whatever order the type information lists them in.
    if (kind == INVOKE_PROPERTYPUT || kind == INVOKE_PROPERTYPUTREF) {
      settable.push_back(id);
      continue;
    }
    if (kind != INVOKE_PROPERTYGET) continue;
    Bstr name;
    // A get whose name cannot be read is left out.
    if (FAILED(info->GetDocumentation(id, name.Out(), nullptr, nullptr, nullptr))) continue;
    out->push_back({id, std::u16string(name.View()), type, false});
  }
  for (Listed& l : *out) {
    l.settable = std::find(settable.begin(), settable.end(), l.id) != settable.end();
  }
  return S_OK;
}

HRESULT PropertyInspector::Rebuild() {
  properties_.clear();
  all_properties_.clear();
  // Every list is built before any row, so a failure for any object returns with both row lists
  // empty.
  std::vector<std::vector<Listed>> lists(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (HRESULT hr = ListProperties(objects_[i].Get(), &lists[i]); FAILED(hr)) return hr;
  }
  for (size_t i = 0; i < objects_.size(); ++i) {
    // Several objects in common: the first object's properties that all the others have.
    if (intersect_ && i > 0) break;
    IDispatch* object = objects_[i].Get();
    ComPtr<IZARPropertyVisibility> visibility;
    ComPtr<IZARPropertyReadOnly> read_only;
    ComPtr<IZARPropertyInspectorCustomEdit> custom;
    ComPtr<IPerPropertyBrowsing> browsing;
    ComPtr<IZARPropertyAutoExpand> auto_expand;
    ComQuery(object, &browsing);
    ComQuery(object, &auto_expand);
    ComQuery(object, &visibility);
    ComQuery(object, &read_only);
    ComQuery(object, &custom);
    for (const Listed& listed : lists[i]) {
      if (intersect_) {
        // Starting at the second list skips the first object's own; gets {1,2,3}, {2,3} and {3,4}
        // leave only DISPID 3.
        bool everywhere = std::all_of(lists.begin() + 1, lists.end(), [&](const auto& other) {
          return std::any_of(other.begin(), other.end(),
                             [&](const Listed& l) { return l.id == listed.id; });
        });
        if (!everywhere) continue;
      }
      LONG hidden = 0;
      Property p;
      p.object = i;
      p.id = listed.id;
      p.name = listed.name;
      p.type_name = listed.name;
      p.type = listed.type;
      // Hidden only when the hook succeeds and writes exactly 1.
      p.hidden = visibility &&
                 SUCCEEDED(visibility->IsPropertyHidden(object, listed.id, &hidden)) &&
                 hidden == 1;
      VARIANT_BOOL locked = 0;
      // Read-only when the whole view is, when no put exists for the property, or when the
      // object's hook succeeds with any nonzero answer.
      p.read_only = read_only_ || !listed.settable ||
                    (read_only && SUCCEEDED(read_only->IsPropertyReadOnly(object, listed.id,
                                                                          &locked)) &&
                     locked != 0);
      if (custom) {
        Bstr text;
        LONG has_name = 0;
        if (SUCCEEDED(custom->GetCustomPropertyName(object, listed.id, text.Out(), &has_name)) &&
            has_name == 1) {
          p.name = std::u16string(text.View());
        }
        LONG dialog = 0;
        p.custom_edit = SUCCEEDED(custom->SupportCustomEditDialog(object, listed.id, &dialog)) &&
                        dialog == 1;
        // A row with a dialog may still be typed into, unless the object says the dialog is
        // the only way.
        ComPtr<IZARPropertyInspectorCustomEdit2> custom2;
        // Dialog-only needs both a supported dialog and HasCustomEditDialog answering S_OK.
        p.dialog_only = p.custom_edit && SUCCEEDED(ComQuery(object, &custom2)) &&
                        custom2->HasCustomEditDialog(listed.id) == S_OK;
      }
      if (browsing) p.choices = Choices(browsing.Get(), listed.id);
      // Auto-expand is asked only about properties whose get returns VT_DISPATCH.
      p.expanded = auto_expand && listed.type == VT_DISPATCH &&
                   auto_expand->ShouldAutoExpand(object, listed.id) == S_OK;
      ReadValue(&p);
      // The copy in all_properties_ is taken before p is moved into properties_.
      all_properties_.push_back(p);
      if (!p.hidden) properties_.push_back(std::move(p));
    }
  }
  return S_OK;
}

void PropertyInspector::ReadValue(Property* property) {
  VariantClear(property->value.Get());
  // The index check covers rows whose object is no longer shown; a failed get leaves has_value
  // false.
  property->has_value = property->object < objects_.size() &&
                        SUCCEEDED(GetProperty(objects_[property->object].Get(), property->id,
                                              property->value.Get()));
}

HRESULT PropertyInspector::SetValue(DISPID id, const VARIANT& value, size_t shown) {
  Property* row = FindRow(id, shown);
  if (row == nullptr) return DISP_E_MEMBERNOTFOUND;
  // A dialog-only row refuses typed values with E_ACCESSDENIED as a read-only row does.
  if (row->read_only || row->dialog_only) return E_ACCESSDENIED;
  // In common mode a change goes to every shown object; otherwise to the row's own.
  std::vector<ComPtr<IDispatch>> targets;
  // In common mode the value is put to every object in turn; a failure part-way leaves earlier
  // objects changed and skips the notify.
  if (intersect_) {
    targets = objects_;
  } else {
    targets.push_back(objects_[row->object]);
  }
  for (const ComPtr<IDispatch>& target : targets) {
    ComPtr<IZARPropertyChangeHook> hook;
    if (SUCCEEDED(ComQuery(target.Get(), &hook))) {
      // The hook gets copies of the proposed and current values; failures of the copy or the get
      // are ignored, so old may be empty.
      Variant proposed;
      Variant old;
      VariantCopy(proposed.Get(), &value);
      GetProperty(target.Get(), id, old.Get());
      // A failing BeforePropertyChange stops the loop for this and all later objects, while
      // earlier ones keep the new value.
      if (HRESULT veto = hook->BeforePropertyChange(target.Get(), id, proposed.Get(), old.Get(), 0);
          FAILED(veto)) {
        return veto;
      }
    }
    const HRESULT hr = PutProperty(target.Get(), id, value);
    if (FAILED(hr)) return hr;
    // S_FALSE: the object refused the value and has told the user why; nothing changed.
    if (hr == S_FALSE) {
      // Values are reread so every row shows what the objects kept; no AfterPropertyChange or
      // notify follows.
      RefreshValues();
      return S_FALSE;
    }
    if (hook) hook->AfterPropertyChange(target.Get(), id);
  }
  // The sink is copied into a local reference, so it stays alive through PropertyChanged even if
  // that call replaces notify_.
  if (ComPtr<IZARDispatchNotify> notify = notify_) notify->PropertyChanged();
  return RefreshValues();
}

HRESULT PropertyInspector::EditWithDialog(DISPID id, HWND owner, size_t shown) {
  Property* row = FindRow(id, shown);
  if (row == nullptr) return DISP_E_MEMBERNOTFOUND;
  // A dialog-only row passes here, since only custom_edit is required.
  if (!row->custom_edit || read_only_ || row->read_only) return E_ACCESSDENIED;
  ComPtr<IDispatch> object = objects_[row->object];
  ComPtr<IZARPropertyInspectorCustomEdit> custom;
  if (HRESULT hr = ComQuery(object.Get(), &custom); FAILED(hr)) return hr;
  LONG changed = 0;
  HRESULT hr = custom->DisplayCustomEditDialog(owner, object.Get(), id, &changed);
  // A cancelled or unchanged dialog returns S_FALSE without notifying; a failing or other result
  // of the call is returned as it is.
  if (hr != S_OK || changed != 1) return hr == S_OK ? S_FALSE : hr;
  if (ComPtr<IZARDispatchNotify> notify = notify_) notify->PropertyChanged();
  return RefreshValues();
}

HRESULT PropertyInspector::Choose(DISPID id, DWORD cookie, size_t shown) {
  Property* row = FindRow(id, shown);
  if (row == nullptr) return DISP_E_MEMBERNOTFOUND;
  auto it = std::find_if(row->choices.begin(), row->choices.end(),
                         [&](const auto& choice) { return choice.second == cookie; });
  // The cookie must be one of the row's listed choices.
  if (it == row->choices.end()) return E_INVALIDARG;
  // The object may map the cookie to a value; without that a text property takes the entry's
  // text and any other the cookie.
  Variant value;
  ComPtr<IPerPropertyBrowsing> browsing;
  // Any result other than S_OK from GetPredefinedValue, or no browsing interface, falls back to
  // the entry itself.
  if (FAILED(ComQuery(objects_[row->object].Get(), &browsing)) ||
      browsing->GetPredefinedValue(id, cookie, value.Get()) != S_OK) {
    // Cleared in case GetPredefinedValue wrote a partial value.
    VariantClear(value.Get());
    if (row->type == VT_BSTR) {
      // For example choosing the entry "Red" with cookie 7 sets the text "Red" on a text property
      // and 7 on any other.
      value.Get()->bstrVal = Bstr(it->first).Detach();
      if (value.Get()->bstrVal == nullptr) return E_OUTOFMEMORY;
      value.Get()->vt = VT_BSTR;
    } else {
      value.Get()->vt = VT_I4;
      value.Get()->lVal = static_cast<LONG>(cookie);
    }
  }
  // Passing row->object selects this row again, so Choose obeys SetValue's read-only, dialog-only,
  // hook and common-mode rules.
  return SetValue(id, *value.Get(), row->object);
}

