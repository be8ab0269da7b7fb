#include "host/inspector.h"

#include <gtest/gtest.h>

#include "host/inspector_container.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "platform/automation/dispatch_table.h"
#include "tests/support/drop_down_double.h"

namespace {

struct IInspected : IDispatch {
  GATRIX_IID(0x2489DABC, 0xD730, 0x474E, 0x9C, 0x58, 0x42, 0xDB, 0x46, 0xAA, 0xB0, 0x41);
  virtual HRESULT get_Name(BSTR* value) = 0;
  virtual HRESULT put_Name(BSTR value) = 0;
  virtual HRESULT get_Size(LONG* value) = 0;
  virtual HRESULT put_Size(LONG value) = 0;
  virtual HRESULT get_Code(LONG* value) = 0;
  virtual HRESULT get_Secret(BSTR* value) = 0;
  virtual HRESULT put_Secret(BSTR value) = 0;
  virtual HRESULT get_Area(BSTR* value) = 0;
  virtual HRESULT put_Area(BSTR value) = 0;
};

constexpr DISPID kName = 1, kSize = 2, kCode = 3, kSecret = 4, kArea = 5;

// An inspected record: Code has no setter, Secret is hidden, Size is read-only while `locked`
// (Area while `area_locked`),
// Area is edited through a dialog under a name of its own, a Size above 100 is vetoed by the
// change hook and a negative one refused by the setter itself (S_FALSE), Size offers a
// drop-down list of two values (the first mapped to a value of its own) and Name one of two
// texts that the object maps to nothing.
class Record : public ComObject<Record, DualDispatch<Record, IInspected>, Also<IInspected, IDispatch>,
                                IZARPropertyVisibility, IZARPropertyReadOnly,
                                IZARPropertyChangeHook, IZARPropertyInspectorCustomEdit2,
                                Also<IZARPropertyInspectorCustomEdit2,
                                     IZARPropertyInspectorCustomEdit>,
                                IPerPropertyBrowsing> {
 public:
  static DispatchEntries<Record> DispatchMembers() {
    using D = DispatchOf<Record>;
    static constexpr DispatchEntry<Record> kTable[] = {
        {kName, u"Name", D::Get<&Record::get_Name>, D::Put<&Record::put_Name>, nullptr, VT_BSTR},
        {kSize, u"Size", D::Get<&Record::get_Size>, D::Put<&Record::put_Size>, nullptr, VT_I4},
        {kCode, u"Code", D::Get<&Record::get_Code>, nullptr, nullptr, VT_I4},
        {kSecret, u"Secret", D::Get<&Record::get_Secret>, D::Put<&Record::put_Secret>, nullptr,
         VT_BSTR},
        {kArea, u"Area", D::Get<&Record::get_Area>, D::Put<&Record::put_Area>, nullptr, VT_BSTR},
    };
    static_assert(DispatchTableIsValid(kTable));
    return kTable;
  }

  std::u16string name = u"first";
  LONG size = 7;
  bool locked = false;
  bool area_locked = false;
  std::u16string area = u"north";
  bool area_dialog_only = true;  // else Area may be typed too
  std::vector<DISPID> hooked;
  std::vector<DISPID> changed;

  HRESULT get_Name(BSTR* value) override { return Out(name, value); }
  HRESULT put_Name(BSTR value) override {
    name.assign(value, SysStringLen(value));
    return S_OK;
  }
  HRESULT get_Size(LONG* value) override {
    *value = size;
    return S_OK;
  }
  HRESULT put_Size(LONG value) override {
    if (value < 0) return S_FALSE;
    size = value;
    return S_OK;
  }
  HRESULT get_Code(LONG* value) override {
    *value = 99;
    return S_OK;
  }
  HRESULT get_Secret(BSTR* value) override { return Out(u"hidden", value); }
  HRESULT put_Secret(BSTR) override { return S_OK; }
  HRESULT get_Area(BSTR* value) override { return Out(area, value); }
  HRESULT put_Area(BSTR value) override {
    area.assign(value, SysStringLen(value));
    return S_OK;
  }

  HRESULT IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) override {
    *hidden = id == kSecret ? 1 : 0;
    return S_OK;
  }
  HRESULT IsPropertyReadOnly(IDispatch*, DISPID id, VARIANT_BOOL* read_only) override {
    *read_only = ((id == kSize && locked) || (id == kArea && area_locked)) ? -1 : 0;
    return S_OK;
  }
  HRESULT BeforePropertyChange(IDispatch*, DISPID id, VARIANT* value, VARIANT*, LONG) override {
    hooked.push_back(id);
    return (id == kSize && value->vt == VT_I4 && value->lVal > 100) ? E_FAIL : S_OK;
  }
  HRESULT AfterPropertyChange(IDispatch*, DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  HRESULT QueryChangeOptions(IDispatch*, DISPID, LONG*) override { return 99999; }

  HRESULT SupportCustomEditDialog(IDispatch*, DISPID id, LONG* result) override {
    *result = id == kArea ? 1 : 0;
    return S_OK;
  }
  HRESULT DisplayCustomEditDialog(HWND, IDispatch*, DISPID id, LONG* result) override {
    if (id != kArea) return S_FALSE;
    area = u"south";
    *result = 1;
    return S_OK;
  }
  HRESULT SupportIconOnLeft(IDispatch*, DISPID, LONG* result) override { return Zero(result); }
  HRESULT GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) override {
    *icon = nullptr;
    return S_OK;
  }
  HRESULT SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) override {
    return Zero(result);
  }
  HRESULT GetCustomViewInfo(IDispatch*, DISPID, BSTR*, LONG* result) override {
    return Zero(result);
  }
  HRESULT GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text, LONG* result) override {
    *result = id == kArea ? 1 : 0;
    return Out(id == kArea ? u"Plant areas" : u"", text);
  }
  HRESULT HasCustomEditDialog(DISPID id) override {
    return id == kArea && area_dialog_only ? S_OK : S_FALSE;
  }

  HRESULT GetDisplayString(DISPID, BSTR*) override { return E_NOTIMPL; }
  HRESULT MapPropertyToPage(DISPID, CLSID*) override { return E_NOTIMPL; }
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
    if (id == kSize) return FillDropDown({{u"small", 10}, {u"large", 20}}, strings, cookies);
    if (id == kName) {
      return FillDropDown(
          {{u"<none>", static_cast<DWORD>(-2)}, {u"second", static_cast<DWORD>(-1)}}, strings,
          cookies);
    }
    return E_NOTIMPL;
  }
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override {
    if (id != kSize || cookie != 10) return E_NOTIMPL;
    value->vt = VT_I4;
    value->lVal = 15;
    return S_OK;
  }

 private:
  static HRESULT Out(std::u16string_view text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  static HRESULT Zero(LONG* result) {
    *result = 0;
    return S_OK;
  }
};

// Counts what the inspector tells the object's owner.
class Notify : public ComObject<Notify, IZARDispatchNotify> {
 public:
  int changes = 0;
  HRESULT PropertyChanged() override {
    ++changes;
    return S_OK;
  }
  HRESULT UpdateContextIdInfo(IDispatch*, DISPID) override { return S_OK; }
};

class InspectorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PropertyInspector::CreateObject(&inspector_), S_OK);
    ASSERT_EQ(Record::CreateObject(&record_), S_OK);
    ASSERT_EQ(Notify::CreateObject(&notify_), S_OK);
  }
  IDispatch* Dispatch(const ComPtr<Record>& r) { return static_cast<IInspected*>(r.Get()); }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const auto& p : inspector_->properties()) names.push_back(p.name);
    return names;
  }
  static Variant Long(LONG value) {
    Variant v;
    v.Get()->vt = VT_I4;
    v.Get()->lVal = value;
    return v;
  }

  ComPtr<PropertyInspector> inspector_;
  ComPtr<Record> record_;
  ComPtr<Notify> notify_;
};

TEST_F(InspectorTest, ListsThroughTypeInformationAndHonoursTheObjectsAnswers) {
  record_->locked = true;
  ASSERT_EQ(inspector_->ShowObject(Dispatch(record_), notify_.Get(), 0), S_OK);
  // Secret is hidden; Area shows its custom name.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Name", u"Size", u"Code", u"Plant areas"}));
  struct Case {
    DISPID id;
    bool read_only;
    bool custom_edit;
  } cases[] = {{kName, false, false}, {kSize, true, false}, {kCode, true, false},
               {kArea, false, true}};
  for (const Case& c : cases) {
    const auto* p = inspector_->Find(c.id);
    ASSERT_NE(p, nullptr) << c.id;
    EXPECT_EQ(p->read_only, c.read_only) << c.id;
    EXPECT_EQ(p->custom_edit, c.custom_edit) << c.id;
    EXPECT_TRUE(p->has_value) << c.id;
  }
  EXPECT_EQ(inspector_->Find(kSize)->value.Get()->lVal, 7);
  EXPECT_EQ(inspector_->Find(kSecret), nullptr);

  // Every row of the type information keeps its own name beside the shown one; the full list
  // holds the hidden row too, marked and with its value.
  std::vector<std::u16string> type_names;
  for (const auto& p : inspector_->all_properties()) {
    type_names.push_back(p.type_name);
    EXPECT_EQ(p.hidden, p.id == kSecret) << p.id;
  }
  EXPECT_EQ(type_names,
            (std::vector<std::u16string>{u"Name", u"Size", u"Code", u"Secret", u"Area"}));
  EXPECT_EQ(inspector_->Find(kArea)->type_name, u"Area");
  EXPECT_EQ(std::u16string(inspector_->all_properties()[3].value.Get()->bstrVal), u"hidden");
}

TEST_F(InspectorTest, ChangesGoThroughInvokeAndTheChangeHook) {
  ASSERT_EQ(inspector_->ShowObject(Dispatch(record_), notify_.Get(), 0), S_OK);
  Variant name;
  name.Get()->vt = VT_BSTR;
  name.Get()->bstrVal = SysAllocString(u"renamed");
  ASSERT_EQ(inspector_->SetValue(kName, *name.Get()), S_OK);
  EXPECT_EQ(record_->name, u"renamed");
  EXPECT_EQ(std::u16string(inspector_->Find(kName)->value.Get()->bstrVal), u"renamed");
  EXPECT_EQ(notify_->changes, 1);

  // A veto leaves the value; a property without setter, a hidden one or a dialog-edited one
  // cannot be set directly.
  EXPECT_EQ(inspector_->SetValue(kSize, *Long(500).Get()), E_FAIL);
  EXPECT_EQ(record_->size, 7);
  EXPECT_EQ(inspector_->SetValue(kCode, *Long(1).Get()), E_ACCESSDENIED);
  EXPECT_EQ(inspector_->SetValue(kSecret, *Long(1).Get()), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(inspector_->SetValue(kArea, *name.Get()), E_ACCESSDENIED);
  EXPECT_EQ(record_->hooked, (std::vector<DISPID>{kName, kSize}));
  EXPECT_EQ(notify_->changes, 1);
  record_->hooked.clear();

  ASSERT_EQ(inspector_->EditWithDialog(kArea, nullptr), S_OK);
  EXPECT_EQ(std::u16string(inspector_->Find(kArea)->value.Get()->bstrVal), u"south");
  EXPECT_EQ(notify_->changes, 2);
  EXPECT_TRUE(record_->hooked.empty());  // the dialog changed it, not the inspector

  // A row with a dialog that the object does not call its only way is typed into as well.
  record_->area_dialog_only = false;
  ASSERT_EQ(inspector_->RebuildView(), S_OK);
  EXPECT_EQ(inspector_->SetValue(kArea, *name.Get()), S_OK);
  EXPECT_EQ(record_->area, u"renamed");
  record_->hooked.clear();

  // The drop-down list: the value the object maps a cookie to; without one, a number property
  // takes the cookie and a text property the entry's text.
  const auto& choices = inspector_->Find(kSize)->choices;
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1], std::make_pair(std::u16string(u"large"), DWORD{20}));
  ASSERT_EQ(inspector_->Choose(kSize, 10), S_OK);
  EXPECT_EQ(record_->size, 15);
  ASSERT_EQ(inspector_->Choose(kSize, 20), S_OK);
  EXPECT_EQ(record_->size, 20);
  EXPECT_EQ(inspector_->Choose(kSize, 30), E_INVALIDARG);
  ASSERT_EQ(inspector_->Choose(kName, static_cast<DWORD>(-2)), S_OK);
  EXPECT_EQ(record_->name, u"<none>");
  ASSERT_EQ(inspector_->Choose(kName, static_cast<DWORD>(-1)), S_OK);
  EXPECT_EQ(record_->name, u"second");
  EXPECT_EQ(std::u16string(inspector_->Find(kName)->value.Get()->bstrVal), u"second");
  EXPECT_EQ(inspector_->Choose(kName, 0), E_INVALIDARG);
  EXPECT_EQ(notify_->changes, 7);

  // A value the setter refuses itself changes nothing and is not reported as a change.
  record_->changed.clear();
  EXPECT_EQ(inspector_->SetValue(kSize, *Long(-1).Get()), S_FALSE);
  EXPECT_EQ(record_->size, 20);
  EXPECT_EQ(inspector_->Find(kSize)->value.Get()->lVal, 20);
  EXPECT_TRUE(record_->changed.empty());
  EXPECT_EQ(notify_->changes, 7);
}

TEST_F(InspectorTest, ReadOnlyViewRefusesEveryChange) {
  ASSERT_EQ(inspector_->ShowObject(Dispatch(record_), notify_.Get(), -1), S_OK);
  for (const auto& p : inspector_->properties()) EXPECT_TRUE(p.read_only) << p.id;
  EXPECT_EQ(inspector_->SetValue(kSize, *Long(8).Get()), E_ACCESSDENIED);
  EXPECT_EQ(inspector_->EditWithDialog(kArea, nullptr), E_ACCESSDENIED);
  EXPECT_EQ(record_->size, 7);
}

TEST_F(InspectorTest, ARowTheObjectMakesReadOnlyOpensNoDialog) {
  record_->area_locked = true;
  ASSERT_EQ(inspector_->ShowObject(Dispatch(record_), notify_.Get(), 0), S_OK);
  ASSERT_TRUE(inspector_->Find(kArea)->read_only);
  EXPECT_EQ(inspector_->EditWithDialog(kArea, nullptr), E_ACCESSDENIED);
  EXPECT_EQ(record_->area, u"north");
  EXPECT_EQ(notify_->changes, 0);
}

TEST_F(InspectorTest, ContainerShowsCommonOrAllProperties) {
  ComPtr<Record> second;
  Record::CreateObject(&second);
  second->size = 3;
  ComPtr<IZARIDispatchContainer> container;
  ASSERT_EQ(CreateDispatchContainer(nullptr, IidOf<IZARIDispatchContainer>(),
                                    container.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(container->InsertAt(0, Dispatch(second)), S_OK);
  ASSERT_EQ(container->InsertAt(0, Dispatch(record_)), S_OK);
  EXPECT_EQ(container->InsertAt(5, Dispatch(record_)), E_INVALIDARG);

  // In common: one row per property, a change reaches both objects.
  ASSERT_EQ(inspector_->SetObjectEx(container.Get(), notify_.Get(), 0), S_OK);
  EXPECT_EQ(inspector_->properties().size(), 4u);
  ASSERT_EQ(inspector_->SetValue(kSize, *Long(11).Get()), S_OK);
  EXPECT_EQ(record_->size, 11);
  EXPECT_EQ(second->size, 11);

  // Side by side: each object's rows, a change reaches only the row's object.
  container->SetIntersect(0);
  ASSERT_EQ(inspector_->SetObjectEx(container.Get(), notify_.Get(), 0), S_OK);
  EXPECT_EQ(inspector_->properties().size(), 8u);
  ASSERT_EQ(inspector_->SetValue(kSize, *Long(12).Get()), S_OK);
  EXPECT_EQ(record_->size, 12);
  EXPECT_EQ(second->size, 11);

  // Releasing lets go of the objects (the leak check of the test run sees it).
  ASSERT_EQ(inspector_->ReleaseObject(), S_OK);
  EXPECT_EQ(inspector_->object_count(), 0u);
  EXPECT_TRUE(inspector_->properties().empty());
}

}  // namespace
