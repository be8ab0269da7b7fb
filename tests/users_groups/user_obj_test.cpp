// The user record's rules: renaming, the presets, which changes are reported, and what its
// IDispatch gives (the password to no one).
#include "users_groups/user_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "module/object_map.h"
#include "platform/automation/variant.h"
#include "tests/users_groups/user_obj_fixture.h"
#include "users_groups/user_password_settings.h"

namespace users_groups_test {
namespace {

// Each case sets up a record, attempts one rename through put_Name and then checks four things:
// the HRESULT, the logged calls in order, the stored name and any message box. The box field is
// checked only in the pass that has a sink.
TEST_F(UserObjTest, RenamingRules) {
  struct Case {
    const char* what;
    // Only u"*admin" is handled specially below, where it is turned into Reset(ertAdmin). Any
    // other non-empty value is simply given to the record as its name.
    std::u16string_view current;  // u"*admin" / u"*everyone": the preset
    std::u16string_view logged_in;
    bool with_manager;
    HRESULT node_answer;
    std::u16string_view renamed_to;
    HRESULT expected;
    std::vector<std::string> log;
    // The expected box text is checked only when a sink is attached. Without one, the same refusal
    // must show no box at all.
    const char* box;  // shown with the framework sink; null: none
  } cases[] = {
      {"first name", u"", u"boss", true, S_OK, u"jdoe", S_OK,
       {"CanChangeName jdoe", "PropChanged 3 (own)", "NameChanged"}, nullptr},
      {"rename", u"jdoe", u"boss", true, S_OK, u"jsmith", S_OK,
       {"CanChangeName jsmith", "audit User \"jdoe\" was renamed to \"jsmith\".",
        "PropChanged 3 (own)", "NameChanged"},
       nullptr},
      {"letter case only", u"jdoe", u"boss", true, S_OK, u"JDoe", S_OK,
       {"CanChangeName JDoe", "PropChanged 3 (own)", "NameChanged"}, nullptr},
      {"same name", u"jdoe", u"boss", true, S_OK, u"jdoe", S_OK, {}, nullptr},
      {"empty", u"jdoe", u"boss", true, S_OK, u"", E_FAIL, {}, nullptr},
      {"cut to empty", u"jdoe", u"boss", true, S_OK, std::u16string_view(u"\0x", 2), E_FAIL, {},
       nullptr},
      {"list refuses", u"jdoe", u"boss", true, S_FALSE, u"taken", E_FAIL,
       {"CanChangeName taken"}, nullptr},
      {"logged in", u"jdoe", u"JDOE", true, S_OK, u"jsmith", E_FAIL, {},
       "The user who is logged in cannot be renamed."},
      {"logged in, empty new name", u"jdoe", u"jdoe", true, S_OK, u"", E_FAIL, {},
       "The user who is logged in cannot be renamed."},
      {"no manager", u"jdoe", u"boss", false, S_OK, u"jsmith", E_FAIL, {}, nullptr},
      {"first name, no manager", u"", u"boss", false, S_OK, u"jdoe", S_OK,
       {"CanChangeName jdoe", "PropChanged 3 (own)", "NameChanged"}, nullptr},
      {"built in", u"*admin", u"boss", true, S_OK, u"jsmith", E_FAIL, {},
       "The user \"Administrator\" cannot be renamed."},
      {"built in, other case", u"EVERYONE", u"boss", true, S_OK, u"jsmith", E_FAIL, {},
       "The user \"EVERYONE\" cannot be renamed."},
      {"reserved", u"system", u"boss", true, S_OK, u"jsmith", E_FAIL, {},
       "The user \"system\" cannot be renamed."},
  };
  // Every case runs twice, once with a framework sink and once without. The result and the log
  // must not depend on the sink. Only whether a box is shown may differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool with_sink : {true, false}) {
      // Each pass creates a fresh record, so no name, preset or attachment carries over from the
      // previous pass. Shutdown at the end of the pass pairs with this creation.
      ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
      // The new record's GUID is handed to the host's own field. Every expected PropChanged entry
      // carries the "(own)" mark.
      ASSERT_EQ(user_->GetGUID(&host_->own), S_OK);
      // The "*admin" marker selects the Administrator preset rather than a literal name. That is
      // how the "built in" case gets a name that it then refuses to give up.
      if (c.current == u"*admin") {
        ASSERT_EQ(user_->Reset(ertAdmin), S_OK);
      } else if (!c.current.empty()) {
        Name(c.current);
      }
      // The name is captured after setup. A refused rename must leave exactly this value behind,
      // whether that is a preset's name, a typed name or nothing.
      const std::string before = Name();
      UseManager(c.with_manager);
      manager_->current_user = c.logged_in;
      node_->answer = c.node_answer;
      Attach(with_sink);
      // Setup may itself have logged calls, such as the first Name(). Clearing the log here keeps
      // only what put_Name produces.
      log_.clear();
      // The presenter keeps boxes across passes and cases. So the test compares against the count
      // before the call rather than against zero.
      const size_t boxes = presenter_.boxes().size();
      EXPECT_EQ(user_->put_Name(Bstr(c.renamed_to).Get()), c.expected);
      EXPECT_EQ(log_, c.log);
      // The stored name is cut at the first NUL. For "jsmith", find returns npos and the whole
      // string is kept. For the two-unit string "\0x", the cut leaves an empty name, which is
      // refused like the "empty" case.
      const std::u16string_view stored =
          c.renamed_to.substr(0, c.renamed_to.find(u'\0'));
      // On success the stored name must equal the cut text. On failure it must be unchanged. In
      // the "same name" case both branches agree, and nothing is logged.
      EXPECT_EQ(Name(), c.expected == S_OK ? Utf16ToUtf8(stored) : before);
      // A box is expected only when the case names one and a sink is attached. For example, "list
      // refuses" returns E_FAIL with no box in either pass.
      if (c.box == nullptr || !with_sink) {
        EXPECT_EQ(presenter_.boxes().size(), boxes);
      } else {
        ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
        EXPECT_EQ(presenter_.boxes().back().text, c.box);
        // The refusal box is shown with no owner window.
        EXPECT_EQ(presenter_.boxes().back().owner, nullptr);
      }
      // Shutdown comes before the next pass's CreateObject replaces user_.
      user_->Shutdown();
    }
  }
}

// A preset other than the Administrator is also refused a rename. The box uses the "User Name"
// caption, and its icon bits, masked with 0xF0, must be the warning icon.
TEST_F(UserObjTest, ABuiltInUsersRefusalIsAWarningUnderTheUserCaption) {
  ASSERT_EQ(user_->Reset(ertEveryone), S_OK);
  Attach();
  EXPECT_EQ(user_->put_Name(Bstr(u"Anyone").Get()), E_FAIL);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].caption, "User Name");
  EXPECT_EQ(presenter_.boxes()[0].type & 0xF0u, MB_ICONWARNING);
}

// The record is initialised with a null first argument and no sink. A rename that changes only the
// letter case still succeeds. Nothing is logged: no CanChangeName and no PropChanged.
TEST_F(UserObjTest, WithoutAParentANameIsStoredWithoutAWord) {
  Name(u"jdoe");
  ASSERT_EQ(user_->Initialize(nullptr, static_cast<IGdxExtensions*>(host_.Get()), nullptr), S_OK);
  manager_->current_user = u"boss";
  EXPECT_EQ(user_->put_Name(Bstr(u"JDOE").Get()), S_OK);
  EXPECT_EQ(Name(), "JDOE");
  EXPECT_TRUE(log_.empty());
}

// Each case loads a record with every field set and then applies one Reset type. The presets
// replace name, full name, shift, password, expiry interval, expiry date and two saved dates.
// ertNone and 99 fail and leave all loaded values in place.
TEST_F(UserObjTest, ResetPresets) {
  struct Case {
    LONG type;
    HRESULT expected;
    const char* name;  // and full name
    std::u16string password;
  } cases[] = {
      {ertDeleted, S_OK, "(null)", u"(null)"},
      {ertAdmin, S_OK, "Administrator", u"(null)"},
      {ert_Admin, S_OK, "_Administrator", std::u16string(BuiltInAdministratorPassword)},
      {ertEveryone, S_OK, "Everyone", u"(null)"},
      {ertNone, E_FAIL, "jdoe", u"secret"},
      {99, E_FAIL, "jdoe", u"secret"},
  };
  // One attachment serves every case. The log is cleared after each Load, so only Reset's effects
  // are seen.
  Attach();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A loaded record with every field set.
    ComPtr<IStream> in = StreamOf(Bytes()
                                      .U32(3)
                                      .Text(u"jdoe").Text(u"jdoe").Text(u"t").Text(u"e")
                                      .Text(u"p").Text(u"g").Text(u"f").Text(u"s")
                                      .Text(u"secret")
                                      .Raw(std::vector<uint8_t>(16, 7))
                                      .U16(0).U16(30).Double(46100.0).U32(90)
                                      .Double(45000.0).Double(45001.0)
                                      .Text(u"jd").Text(u"PLANT")
                                      .get());
    ASSERT_EQ(user_->Load(in.Get()), S_OK);
    log_.clear();
    // The value 99 is not one of the named presets. Casting it to eResetType shows that Reset
    // refuses any unlisted type with E_FAIL rather than applying a default.
    EXPECT_EQ(user_->Reset(static_cast<eResetType>(c.type)), c.expected);
    EXPECT_EQ(Name(), c.name);
    Bstr text;
    ASSERT_EQ(user_->get_FullName(text.Out()), S_OK);
    // A null BSTR is compared as "(null)". For ertDeleted, both the name and the full name read
    // back as null.
    EXPECT_EQ(text.IsNull() ? "(null)" : Utf8FromBstr(text.Get()), c.name);
    ASSERT_EQ(user_->get_Shift(text.Out()), S_OK);
    // The shift reads back as null exactly when Reset succeeded. The failing cases keep the loaded
    // "s".
    EXPECT_EQ(text.IsNull(), c.expected == S_OK);
    EXPECT_EQ(Password(), c.password);
    SHORT days = 0;
    DATE expiry = 0;
    LONG max_time = 0;
    ASSERT_EQ(user_->get_AutoExpirePasswordEvery(&days), S_OK);
    ASSERT_EQ(user_->get_PasswordExpiryDate(&expiry), S_OK);
    ASSERT_EQ(user_->get_MaxTimeDisconnected(&max_time), S_OK);
    // A successful preset sets a 365-day interval and a fixed expiry date. The failures keep the
    // loaded 30 days and 46100.0.
    EXPECT_EQ(days, c.expected == S_OK ? 365 : 30);
    EXPECT_EQ(expiry, c.expected == S_OK ? 45658.0 : 46100.0);
    // Untouched by every preset: the time limit, the Windows account, the identity, the flag.
    EXPECT_EQ(max_time, 90);
    ASSERT_EQ(user_->get_SecureAuthority(text.Out()), S_OK);
    EXPECT_EQ(Utf8FromBstr(text.Get()), "PLANT");
    GUID identity{};
    ASSERT_EQ(user_->GetGUID(&identity), S_OK);
    // The loaded identity was sixteen bytes of 7, so its Data1 reads 0x07070707. No preset gives
    // the record a new GUID.
    EXPECT_EQ(identity.Data1, 0x07070707u);
    // Reset leaves the dirty flag clear after Load and logs no PropChanged, even though it
    // rewrites many fields.
    EXPECT_EQ(user_->IsDirty(), S_FALSE);
    EXPECT_TRUE(log_.empty());
    // Saved, the dates are the preset's: none connected yet, last change unknown.
    std::vector<uint8_t> saved;
    ComPtr<IStream> out = StreamOf({});
    ASSERT_EQ(user_->Save(out.Get(), FALSE), S_OK);
    ASSERT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
    const std::vector<uint8_t> secure_tail = Bytes().Text(u"jd").Text(u"PLANT").get();
    ASSERT_GE(saved.size(), secure_tail.size() + 16);
    // The two saved dates sit just before the secure login name and authority at the end of the
    // stream. They are found by stepping back the size of that tail plus two 8-byte doubles.
    const auto dates_at = saved.end() - static_cast<ptrdiff_t>(secure_tail.size() + 16);
    // A preset saves -1.0 and 0.0. A refused Reset saves the 45000.0 and 45001.0 that were loaded.
    EXPECT_EQ(std::vector<uint8_t>(dates_at, dates_at + 16),
              c.expected == S_OK ? Bytes().Double(-1.0).Double(0.0).get()
                                 : Bytes().Double(45000.0).Double(45001.0).get());
  }
}

// The expected list follows the DISPIDs named in TypeInformationNamesTheMembersInOrder. FullName
// to Shift are 4 to 10, and both interval puts are 13. Then come the expiry date (14),
// MaxTimeDisconnected (16) and SecureLoginName (22). There is no entry for 12, 18 or 23.
TEST_F(UserObjTest, OnlyTheListedPropertiesAreReported) {
  Attach();
  Bstr text(u"x");
  ASSERT_EQ(user_->put_FullName(text.Get()), S_OK);
  ASSERT_EQ(user_->put_Title(text.Get()), S_OK);
  ASSERT_EQ(user_->put_EmailAddress(text.Get()), S_OK);
  ASSERT_EQ(user_->put_Telephone(text.Get()), S_OK);
  ASSERT_EQ(user_->put_Pager(text.Get()), S_OK);
  ASSERT_EQ(user_->put_Fax(text.Get()), S_OK);
  ASSERT_EQ(user_->put_Shift(nullptr), S_OK);
  ASSERT_EQ(user_->put_PasswordNeverExpires(VARIANT_FALSE), S_OK);
  ASSERT_EQ(user_->put_AutoExpirePasswordEvery(1), S_OK);
  ASSERT_EQ(user_->put_AutoExpirePasswordEvery(365), S_OK);
  ASSERT_EQ(user_->put_PasswordExpiryDate(46000.0), S_OK);
  // A negative time limit is accepted and reported, unlike the interval's 1-to-365 check.
  ASSERT_EQ(user_->put_MaxTimeDisconnected(-5), S_OK);
  ASSERT_EQ(user_->PutPasswordLastChanged(46000.0), S_OK);
  ASSERT_EQ(user_->put_SecureLoginName(text.Get()), S_OK);
  ASSERT_EQ(user_->put_SecureAuthority(text.Get()), S_OK);
  const std::vector<std::string> reported = {
      "PropChanged 4 (own)",  "PropChanged 5 (own)",  "PropChanged 6 (own)",
      "PropChanged 7 (own)",  "PropChanged 8 (own)",  "PropChanged 9 (own)",
      "PropChanged 10 (own)", "PropChanged 13 (own)", "PropChanged 13 (own)",
      "PropChanged 14 (own)", "PropChanged 16 (own)", "PropChanged 22 (own)"};
  EXPECT_EQ(log_, reported);
  VARIANT_BOOL never = VARIANT_FALSE;
  ASSERT_EQ(user_->get_PasswordNeverExpires(&never), S_OK);
  // Even after put_PasswordNeverExpires(VARIANT_FALSE) and the puts that follow, the flag reads
  // VARIANT_TRUE.
  EXPECT_EQ(never, VARIANT_TRUE);
  // An empty text is held as none.
  ASSERT_EQ(user_->put_Title(Bstr(u"").Get()), S_OK);
  ASSERT_EQ(user_->get_Title(text.Out()), S_OK);
  EXPECT_TRUE(text.IsNull());
  // None of these accepted puts shows a box.
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(user_->IsDirty(), S_OK);  // changes never touch the flag
}

// The values 0, 366 and -1 are each refused, and the stored interval keeps its default of 365.
// This runs in both sink states.
TEST_F(UserObjTest, ExpiryIntervalOutsideOneToAYearIsRefused) {
  for (bool with_sink : {true, false}) {
    ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
    Attach(with_sink);
    for (SHORT days : {SHORT{0}, SHORT{366}, SHORT{-1}}) {
      EXPECT_EQ(user_->put_AutoExpirePasswordEvery(days), E_FAIL);
    }
    SHORT days = 0;
    ASSERT_EQ(user_->get_AutoExpirePasswordEvery(&days), S_OK);
    EXPECT_EQ(days, 365);
    user_->Shutdown();
  }
  // Across both passes there are six refusals but only three boxes, one per value in the pass with
  // a sink. No PropChanged is logged for any of them.
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(presenter_.boxes().size(), 3u);
  EXPECT_EQ(presenter_.boxes()[0].text, "A password can expire every 1 to 365 days.");
  // The range message uses the error icon, unlike the warning icon in
  // ABuiltInUsersRefusalIsAWarningUnderTheUserCaption.
  EXPECT_EQ(presenter_.boxes()[0].type & 0xF0u, MB_ICONERROR);
}

TEST_F(UserObjTest, TheAdministratorsExpiryDateIsFixedAndItsWarningFiltered) {
  // The warning's filter state survives from one record to the next. It is reset before and after
  // this test so that other tests see a fresh toggle.
  ResetExpiryDateWarningForTesting();
  ASSERT_EQ(user_->Reset(ertAdmin), S_OK);
  Attach();
  // The stored date is in January 2025; every call is refused, every other one silently, and
  // a change of month is not warned of.
  struct Step {
    DATE date;
    bool warned;
  } steps[] = {
      {45660.0, true},   // January
      {45661.0, false},  // the toggle's off turn
      {45700.0, false},  // February: a new month
      {45701.0, false},
      {45702.0, true},   // February again
      {45703.0, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.date);
    const size_t boxes = presenter_.boxes().size();
    EXPECT_EQ(user_->put_PasswordExpiryDate(step.date), E_FAIL);
    // Each step adds exactly one box or none, as its warned flag says.
    EXPECT_EQ(presenter_.boxes().size(), boxes + (step.warned ? 1 : 0));
  }
  EXPECT_EQ(presenter_.boxes().back().text,
            "The password expiry date of the Administrator cannot be changed.");
  DATE date = 0;
  ASSERT_EQ(user_->get_PasswordExpiryDate(&date), S_OK);
  // After six refused puts the date is still the preset's 45658.0, the same value ResetPresets
  // expects.
  EXPECT_EQ(date, 45658.0);
  EXPECT_TRUE(log_.empty());
  // The filter is left reset for whichever test runs next.
  ResetExpiryDateWarningForTesting();
}

// A property get through the record's IDispatch.
HRESULT DispatchGet(IDispatch* dispatch, DISPID id, VARIANT* value) {
  // A property get passes no arguments and no named arguments.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // No result of GetIDsOfNames is needed: the DISPID is the same as the property ids used with
  // get_Property.
  return dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

// get_Property uses the same DISPIDs as IDispatch. Ids outside 1 to 24 are invalid arguments, and
// ids that name methods are reported as missing members. Reading the password is refused on both
// routes.
TEST_F(UserObjTest, DispatchGivesEveryPropertyButThePassword) {
  Name(u"jdoe");
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(ComQuery(static_cast<IZARACUserObj*>(user_.Get()), &dispatch), S_OK);
  // The ids 0, 25 and -1 lie just outside the range of 1 to 24.
  for (LONG id : {0, 25, -1}) {
    Variant value;
    EXPECT_EQ(user_->get_Property(id, value.Get()), E_INVALIDARG) << id;
  }
  // The methods are no properties.
  for (LONG id : {1, 2, 15, 18, 19, 20, 21, 24}) {
    Variant value;
    EXPECT_EQ(user_->get_Property(id, value.Get()), DISP_E_MEMBERNOTFOUND) << id;
  }
  // An output VARIANT is the caller's to clear before it is filled again.
  Variant name, days, changed;
  ASSERT_EQ(user_->get_Property(3, name.Get()), S_OK);
  ASSERT_EQ(name->vt, VT_BSTR);
  EXPECT_EQ(Utf8FromBstr(name->bstrVal), "jdoe");
  // The default interval comes back as a two-byte integer variant holding 365.
  ASSERT_EQ(user_->get_Property(13, days.Get()), S_OK);
  EXPECT_EQ(days->vt, VT_I2);
  EXPECT_EQ(days->iVal, 365);
  // Id 17 returns a date variant even though its name is a method's.
  ASSERT_EQ(user_->get_Property(17, changed.Get()), S_OK);
  EXPECT_EQ(changed->vt, VT_DATE);

  // The manager reads the password through the vtable; no caller of IDispatch can.
  ComPtr<IStream> in = StreamOf(Bytes()
                                    .U32(3)
                                    .Text(u"jdoe").U32(0).U32(0).U32(0).U32(0).U32(0).U32(0)
                                    .U32(0).Text(u"secret")
                                    .Raw(std::vector<uint8_t>(16, 7))
                                    .U16(0).U16(30).Double(46100.0).U32(90)
                                    .Double(45000.0).Double(45001.0).U32(0).U32(0)
                                    .get());
  // This stream uses U32(0) where the other stream has texts, and still loads.
  ASSERT_EQ(user_->Load(in.Get()), S_OK);
  // Password() reads through the vtable, so the loaded value is visible to the test.
  EXPECT_EQ(Password(), u"secret");
  Variant refused;
  // get_Property and IDispatch::Invoke both refuse id 11 with E_ACCESSDENIED.
  EXPECT_EQ(user_->get_Property(11, refused.Get()), E_ACCESSDENIED);
  EXPECT_EQ(DispatchGet(dispatch.Get(), 11, refused.Get()), E_ACCESSDENIED);
  // A put goes to the setter, whose checks refuse a record without a manager.
  Variant password;
  password->vt = VT_BSTR;
  password->bstrVal = SysAllocString(u"another1");
  DISPID put = DISPID_PROPERTYPUT;
  // A property put passes its single value as a named argument with DISPID_PROPERTYPUT.
  DISPPARAMS params{password.Get(), &put, 1, 1};
  // The put reaches put_Password, which refuses the record because none was attached. The stored
  // password stays "secret".
  EXPECT_EQ(dispatch->Invoke(11, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                             nullptr),
            E_FAIL);
  EXPECT_EQ(Password(), u"secret");
  // The date of the last change is a property that cannot be put.
  SysFreeString(std::exchange(password->bstrVal, nullptr));
  password->vt = VT_DATE;
  password->date = 1.0;
  // Id 17 has no put, so IDispatch reports the member as missing rather than calling a setter.
  EXPECT_EQ(dispatch->Invoke(17, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                             nullptr),
            DISP_E_MEMBERNOTFOUND);
}

// Names are looked up by position: names[expected - 1] must map to DISPID expected, from 1 for
// Initialize to 24 for Property.
TEST_F(UserObjTest, TypeInformationNamesTheMembersInOrder) {
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(ComQuery(static_cast<IZARACUserObj*>(user_.Get()), &dispatch), S_OK);
  const char16_t* names[] = {u"Initialize",
                             u"Shutdown",
                             u"Name",
                             u"FullName",
                             u"Title",
                             u"EmailAddress",
                             u"Telephone",
                             u"Pager",
                             u"Fax",
                             u"Shift",
                             u"Password",
                             u"PasswordNeverExpires",
                             u"AutoExpirePasswordEvery",
                             u"PasswordExpiryDate",
                             u"Reset",
                             u"MaxTimeDisconnected",
                             u"GetPasswordLastChanged",
                             u"PutPasswordLastChanged",
                             u"CanChangePassword",
                             u"GetLastDateConnected",
                             u"PutLastDateConnected",
                             u"SecureLoginName",
                             u"SecureAuthority",
                             u"Property"};
  for (DISPID expected = 1; expected <= 24; ++expected) {
    // GetIDsOfNames takes a non-const LPOLESTR, so the literal's const is cast away. The name is
    // only read.
    LPOLESTR name = const_cast<LPOLESTR>(names[expected - 1]);
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, expected);
  }
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.GetAddressOf()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  // The type info is scanned for id 17. It must have exactly one property get returning a date and
  // no put of any kind.
  int gets_of_17 = 0, puts_of_17 = 0;
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &function), S_OK);
    if (function->memid == 17) {
      gets_of_17 += function->invkind == INVOKE_PROPERTYGET;
      puts_of_17 += function->invkind != INVOKE_PROPERTYGET;
      EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_DATE);
    }
    // Each FUNCDESC is released inside the loop, and the TYPEATTR after it, since the type info
    // owns them.
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(attributes);
  EXPECT_EQ(gets_of_17, 1);
  EXPECT_EQ(puts_of_17, 0);
}

// A second instance is made through the object map's creator with no outer object. It has a
// different GUID from user_ and also answers IZARUserPasswordCheck. The class id reported by user_
// is the one in the map.
TEST_F(UserObjTest, IdentityAndClass) {
  ComPtr<IZARGUIDIdentification> other;
  ClassCreator create = FindObjectMapCreator(CLSID_ZARACUserObj);
  ASSERT_NE(create, nullptr);
  ASSERT_EQ(create(nullptr, IidOf<IZARGUIDIdentification>(), other.ReleaseAndGetVoidAddress()),
            S_OK);
  GUID own{};
  ASSERT_EQ(user_->GetGUID(&own), S_OK);
  EXPECT_EQ(user_->IsEqualGUID(&own), S_OK);
  EXPECT_EQ(other->IsEqualGUID(&own), S_FALSE);
  ComPtr<IZARUserPasswordCheck> check;
  EXPECT_EQ(ComQuery(other.Get(), &check), S_OK);
  CLSID clsid{};
  ASSERT_EQ(user_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACUserObj);
}

}  // namespace
}  // namespace users_groups_test
