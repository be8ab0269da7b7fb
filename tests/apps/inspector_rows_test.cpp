// `show` and `set` on a node whose selection shows an object holding another object, as the
// settings hold their e-signature configuration: the held object's rows are named after it with
// a dot, listed and changed in a view of their own under the first view's read-only flag.
#include "apps/gatrix-host/inspector_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "platform/automation/dispatch_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/host/framework_test_node.h"
#include "tests/support/drop_down_double.h"

namespace {

// Dual interface of the held object: Group can be read and written, Level only read, Secret read
// and written.
struct IHeld : IDispatch {
  GATRIX_IID(0x9C309609, 0x44BD, 0x4C2C, 0xA2, 0x22, 0xA1, 0x85, 0x97, 0x9E, 0xBF, 0xDA);
  virtual HRESULT get_Group(BSTR* value) = 0;
  virtual HRESULT put_Group(BSTR value) = 0;
  virtual HRESULT get_Level(LONG* value) = 0;
  virtual HRESULT get_Secret(BSTR* value) = 0;
  virtual HRESULT put_Secret(BSTR value) = 0;
};

// These ids tie each dispatch table row to `IsPropertyHidden` and `GetPredefinedStrings`, so a
// table row and these checks must keep the same number for a property.
constexpr DISPID kGroup = 1, kLevel = 2, kSecret = 3;

// The held object: Level has no setter, Secret is hidden, Group offers the groups' names as a
// drop-down list whose cookies map to no value.
class Held : public ComObject<Held, DualDispatch<Held, IHeld>, Also<IHeld, IDispatch>,
                              IZARPropertyVisibility, IPerPropertyBrowsing> {
 public:
  // Level's row has a null setter, which is what makes `set Inner.Level` fail with "is read-only".
  // The static_assert checks the table at compile time.
  static DispatchEntries<Held> DispatchMembers() {
    using D = DispatchOf<Held>;
    static constexpr DispatchEntry<Held> kTable[] = {
        {kGroup, u"Group", D::Get<&Held::get_Group>, D::Put<&Held::put_Group>, nullptr, VT_BSTR},
        {kLevel, u"Level", D::Get<&Held::get_Level>, nullptr, nullptr, VT_I4},
        {kSecret, u"Secret", D::Get<&Held::get_Secret>, D::Put<&Held::put_Secret>, nullptr,
         VT_BSTR},
    };
    static_assert(DispatchTableIsValid(kTable));
    return kTable;
  }

  // Starts as "Users", the text of the entry whose cookie is 0. The tests read this field directly
  // after each command.
  std::u16string group = u"Users";

  HRESULT get_Group(BSTR* value) override { return Text(group, value); }
  HRESULT put_Group(BSTR value) override {
    // Copies exactly SysStringLen characters, so the stored text is the BSTR's counted length.
    group.assign(value, SysStringLen(value));
    return S_OK;
  }
  HRESULT get_Level(LONG* value) override {
    *value = 2;
    return S_OK;
  }
  HRESULT get_Secret(BSTR* value) override { return Text(u"s", value); }
  HRESULT put_Secret(BSTR) override { return S_OK; }

  // Only Secret is hidden. So `show` lists it only with `ShownRows::kAll`, and `set Inner.Secret`
  // fails with "is hidden".
  HRESULT IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) override {
    *hidden = id == kSecret ? 1 : 0;
    return S_OK;
  }

  HRESULT GetDisplayString(DISPID, BSTR*) override { return E_NOTIMPL; }
  HRESULT MapPropertyToPage(DISPID, CLSID*) override { return E_NOTIMPL; }
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
    if (id != kGroup) return E_NOTIMPL;
    return FillDropDown({{u"<none>", static_cast<DWORD>(-2)},
                         {u"Admins", static_cast<DWORD>(-1)},
                         {u"Users", 0}},
                        strings, cookies);
  }
  // The object converts no cookie to a value. The list-only test still expects cookie 0 to set
  // Group to "Users", the text of that entry.
  HRESULT GetPredefinedValue(DISPID, DWORD, VARIANT*) override { return E_NOTIMPL; }

 private:
  // Allocates a new BSTR that the caller owns.
  static HRESULT Text(std::u16string_view text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
};

struct IHolder : IDispatch {
  GATRIX_IID(0x01E92232, 0x4EFE, 0x4C98, 0xAE, 0x76, 0x69, 0x7F, 0xA0, 0x37, 0x27, 0x1C);
  virtual HRESULT get_Count(LONG* value) = 0;
  virtual HRESULT put_Count(LONG value) = 0;
  virtual HRESULT get_Flag(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Flag(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Inner(VARIANT* value) = 0;
};

// The shown object: a Count above 10 is refused by its setter, which says why in a box and
// answers S_FALSE; Inner holds the held object (or, with `holds_itself`, this object).
class Holder : public ComObject<Holder, DualDispatch<Holder, IHolder>,
                                Also<IHolder, IDispatch>> {
 public:
  // Inner has no setter and is typed VT_VARIANT. The inspector opens its object as dotted rows,
  // and `set Inner` alone fails with "holds an object".
  static DispatchEntries<Holder> DispatchMembers() {
    using D = DispatchOf<Holder>;
    static constexpr DispatchEntry<Holder> kTable[] = {
        {1, u"Count", D::Get<&Holder::get_Count>, D::Put<&Holder::put_Count>, nullptr, VT_I4},
        {2, u"Flag", D::Get<&Holder::get_Flag>, D::Put<&Holder::put_Flag>, nullptr, VT_BOOL},
        {3, u"Inner", D::Get<&Holder::get_Inner>, nullptr, nullptr, VT_VARIANT},
    };
    static_assert(DispatchTableIsValid(kTable));
    return kTable;
  }

  // Starts at 3. The refusal test expects 3 to be left after `set Count 11`.
  LONG count = 3;
  // Starts as 0, so `show` prints "Flag\t0".
  VARIANT_BOOL flag = 0;
  ComPtr<Held> held;
  // When true, Inner hands back this object, making a cycle that `show` must cut off after a
  // bounded depth.
  bool holds_itself = false;

  HRESULT get_Count(LONG* value) override {
    *value = count;
    return S_OK;
  }
  HRESULT put_Count(LONG value) override {
    // The bound is exclusive: 10 is accepted, 11 shows the box and returns S_FALSE. The test
    // expects that S_FALSE to count as a failure, with exit code 1, no change and nothing told to
    // the owner.
    if (value > 10) {
      AfxMessageBox("The count is 10 at most.", MB_OK | MB_ICONEXCLAMATION);
      return S_FALSE;
    }
    count = value;
    return S_OK;
  }
  HRESULT get_Flag(VARIANT_BOOL* value) override {
    *value = flag;
    return S_OK;
  }
  HRESULT put_Flag(VARIANT_BOOL value) override {
    flag = value;
    return S_OK;
  }
  HRESULT get_Inner(VARIANT* value) override {
    // The held object is reached through IHeld, so the pointer handed out is the IDispatch of
    // IHeld's dual interface.
    IDispatch* inner = holds_itself ? static_cast<IHolder*>(this)
                                    : static_cast<IDispatch*>(static_cast<IHeld*>(held.Get()));
    // The VARIANT takes its own reference, which its receiver releases. With `holds_itself` that
    // reference is to this object.
    inner->AddRef();
    value->vt = VT_DISPATCH;
    value->pdispVal = inner;
    return S_OK;
  }
  // Drops the reference to the held object. TearDown calls it directly, and FinalRelease calls it
  // as well.
  void Shutdown() { held = nullptr; }
  void FinalRelease() { Shutdown(); }
};

// Counts what the inspector tells the shown object's owner.
class Owner : public ComObject<Owner, IZARDispatchNotify> {
 public:
  int changes = 0;
  // Counts notifications. The dotted-name test expects 3, one for each of its three accepted Group
  // changes.
  HRESULT PropertyChanged() override {
    ++changes;
    return S_OK;
  }
  HRESULT UpdateContextIdInfo(IDispatch*, DISPID) override { return S_OK; }
};

struct RowsOutcome {
  // Stays -1 unless the job returns a code.
  int exit_code = -1;
  std::string out;
  std::string err;
};

class InspectorRows : public testing::Test {
 protected:
  // Every object must exist before the node's callback can use it. The second node, `elsewhere_`,
  // is only clicked by Capture to move the selection away.
  void SetUp() override {
    ASSERT_EQ(Navigator::CreateObject(&navigator_), S_OK);
    ASSERT_EQ(PropertyInspector::CreateObject(&inspector_), S_OK);
    ASSERT_EQ(Holder::CreateObject(&holder_), S_OK);
    ASSERT_EQ(Held::CreateObject(&holder_->held), S_OK);
    ASSERT_EQ(Owner::CreateObject(&owner_), S_OK);
    ASSERT_EQ(TestNode::CreateObject(&node_), S_OK);
    // Selecting the node shows the holder, read-only unless `writable`.
    node_->on_select = [this] {
      inspector_->ShowObject(static_cast<IHolder*>(holder_.Get()), owner_.Get(),
                             writable_ ? 0 : -1);
    };
    ASSERT_EQ(navigator_->AddNode(static_cast<IZARNavigatorNode*>(node_.Get())), S_OK);
    ASSERT_EQ(TestNode::CreateObject(&elsewhere_), S_OK);
    ASSERT_EQ(navigator_->AddNode(static_cast<IZARNavigatorNode*>(elsewhere_.Get())), S_OK);
  }
  void TearDown() override {
    inspector_->Shutdown();
    navigator_->Shutdown();
    node_->Shutdown();
    elsewhere_->Shutdown();
    holder_->Shutdown();
    // gtest only evaluates the streamed message when the check fails, so `front()` is only reached
    // when there is at least one problem.
    EXPECT_TRUE(presenter_.Problems().empty()) << presenter_.Problems().front();
  }

  // By default, rows the object hides are left out.
  RowsOutcome Show(ShownRows rows = ShownRows::kVisible) {
    return Capture(
        [&](FrameworkView& view) { return ShowSelected(view, "show", node_->id, rows); });
  }
  // The rules default to empty. Only the list-only test passes `list_only`.
  RowsOutcome Set(const std::string& prop, const std::string& value, const PutRules& rules = {}) {
    return Capture([&](FrameworkView& view) {
      return PutThroughInspector(view, "set", node_->id, prop, value, rules);
    });
  }
  template <typename Job>
  RowsOutcome Capture(Job job) {
    // A fresh view is built on the node's tab for each command. The presenter scope lasts while
    // the job runs, so the box from `put_Count` is recorded in `presenter_.boxes()`.
    FrameworkView view{nullptr, *navigator_, *inspector_, node_->tab};
    PresenterScope scope(presenter_);
    // Both streams are captured around the job only. Its exit code, output and errors become one
    // RowsOutcome.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RowsOutcome outcome;
    outcome.exit_code = job(view);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    // Each command starts with the node unselected, as each run of gatrix-host does.
    navigator_->Click(elsewhere_->id);
    // After the click away and this release, the next command must select the node again. That
    // runs `on_select` once more and shows the holder afresh.
    inspector_->ReleaseObject();
    return outcome;
  }

  ComPtr<Navigator> navigator_;
  ComPtr<PropertyInspector> inspector_;
  ComPtr<Holder> holder_;
  ComPtr<Owner> owner_;
  ComPtr<TestNode> node_;
  ComPtr<TestNode> elsewhere_;
  ScriptedPresenter presenter_;
  bool writable_ = true;
};

TEST_F(InspectorRows, AHeldObjectIsListedUnderItsRowsName) {
  RowsOutcome run = Show();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Rows are "name\tvalue" lines. The held object's rows come after the holder's own, with
  // "Inner." in front of their names.
  EXPECT_EQ(run.out, "Count\t3\nFlag\t0\nInner.Group\tUsers\nInner.Level\t2\n");
  run = Show(ShownRows::kAll);
  EXPECT_EQ(run.out, "Count\t3\nFlag\t0\nInner.Group\tUsers\nInner.Level\t2\nInner.Secret\ts\n");

  // An object that holds itself is opened a bounded number of times.
  holder_->holds_itself = true;
  run = Show();
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Only the presence of one nested row is checked, not how deep the nesting goes.
  EXPECT_NE(run.out.find("Inner.Inner.Count\t3\n"), std::string::npos) << run.out;
}

TEST_F(InspectorRows, ChangesReachTheHeldObjectThroughItsDottedName) {
  // The cases run in order on the same objects. `group` is the state left after each case, so a
  // failing case must leave the previous value.
  const struct {
    const char* prop;
    const char* value;
    int exit_code;
    const char* group;  // the held object's group afterwards
    const char* err;
  } cases[] = {
      // A drop-down entry's text, in any letter case, is the entry's own text.
      {"inner.group", "admins", 0, "Admins", ""},
      {"Inner.Group", "<NONE>", 0, "<none>", ""},
      {"INNER.GROUP", "Guests", 0, "Guests", ""},
      {"Inner.Level", "1", 1, "Guests", "Inner.Level is read-only"},
      {"Inner.Secret", "x", 1, "Guests", "Inner.Secret is hidden"},
      {"Inner", "x", 2, "Guests", "holds an object"},
      {"Inner.Colour", "x", 2, "Guests", "no property \"Inner.Colour\""},
      {"Count.Group", "x", 2, "Guests", "no property \"Count\""},
      {"Flag", "yes", 2, "Guests", "\"yes\" is not a value of Flag"},
  };
  // Exit code 1 marks a refusal, such as a read-only or hidden row. Exit code 2 marks a bad name
  // or value.
  for (const auto& c : cases) {
    const RowsOutcome run = Set(c.prop, c.value);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.prop << "\n" << run.err;
    EXPECT_EQ(holder_->held->group, std::u16string(c.group, c.group + strlen(c.group))) << c.prop;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The held object's changes were told to the shown object's owner.
  EXPECT_EQ(owner_->changes, 3);

  // "-1" is accepted for Flag where "yes" was refused, and it gives VARIANT_TRUE. The name "count"
  // in lower case still finds Count, and 10 is inside its bound.
  ASSERT_EQ(Set("Flag", "-1").exit_code, 0);
  EXPECT_EQ(holder_->flag, VARIANT_TRUE);
  ASSERT_EQ(Set("count", "10").exit_code, 0);
  EXPECT_EQ(holder_->count, 10);
}

TEST_F(InspectorRows, UnderListOnlyRulesADropDownRowTakesACookieOrAnEntrysExactText) {
  const struct {
    const char* value;
    int exit_code;
    const char* group;
  } cases[] = {
      {"Admins", 0, "Admins"},
      {"0", 0, "Users"},
      {"4294967294", 0, "<none>"},
      {"admins", 2, "<none>"},
      {"1", 2, "<none>"},
      {"", 2, "<none>"},
  };
  for (const auto& c : cases) {
    const RowsOutcome run = Set("Inner.Group", c.value, {.list_only = true});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.value << "\n" << run.err;
    EXPECT_EQ(holder_->held->group, std::u16string(c.group, c.group + strlen(c.group))) << c.value;
    if (c.exit_code == 2) {
      // The message lists every entry in list order, each cookie as an unsigned number followed by
      // its quoted text.
      EXPECT_NE(run.err.find("is not an entry of Inner.Group: one of 4294967294 \"<none>\", "
                             "4294967295 \"Admins\", 0 \"Users\""),
                std::string::npos)
          << run.err;
    }
  }
  // Rows without a list read the value as before.
  ASSERT_EQ(Set("Count", "7", {.list_only = true}).exit_code, 0);
  EXPECT_EQ(holder_->count, 7);
}

TEST_F(InspectorRows, AValueTheObjectRefusesIsAFailureAndItsBoxSaysWhy) {
  const RowsOutcome run = Set("Count", "11");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Count was not changed"), std::string::npos) << run.err;
  EXPECT_EQ(holder_->count, 3);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, "The count is 10 at most.");
  EXPECT_EQ(owner_->changes, 0);
}

TEST_F(InspectorRows, AReadOnlyViewOpensHeldObjectsReadOnly) {
  // Set before the command, so the selection callback shows the holder with the read-only flag
  // (-1).
  writable_ = false;
  for (const char* prop : {"Count", "Inner.Group"}) {
    const RowsOutcome run = Set(prop, "Admins");
    EXPECT_EQ(run.exit_code, 1) << prop;
    EXPECT_NE(run.err.find("read-only unless the data set is checked out"), std::string::npos)
        << run.err;
  }
  EXPECT_EQ(holder_->held->group, u"Users");
  // A read-only view can still be listed.
  ASSERT_EQ(Show().exit_code, 0);
}

TEST_F(InspectorRows, ANodeThatShowsNothingIsAFailure) {
  // With no callback, selecting the node shows nothing. `show` and `set` must then both fail with
  // exit code 1.
  node_->on_select = nullptr;
  for (const RowsOutcome& run : {Show(), Set("Count", "4")}) {
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("the node showed nothing in the inspector"), std::string::npos)
        << run.err;
  }
}

}  // namespace
