// The user record's part of a user's entry byte for byte: every version, the stored password,
// the values older records leave unset, and loads that fail anywhere leave the record as it was.
#include "users_groups/user_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/bstr.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/clock.h"
#include "tests/module/extension_language.h"
#include "tests/users_groups/stream_bytes.h"
#include "users_groups/stored_password.h"
#include "users_groups/user_password_settings.h"
#include "util/password_cipher.h"

namespace users_groups_test {
namespace {

constexpr DATE kNow = 46000.5;

// Enciphered forms are known only for the cipher's default salt.
bool BuiltWithDefaultSalt() { return CipherSalt == "KRDMPTX739-wbzf"; }

// "pass" as stored: its block (0x00610070, 0x00730073) enciphers to (0x369e2977, 0xa23f8788),
// the terminator's zero block to (0x21be62a6, 0xaa03f2b0); low halves first.
const std::vector<uint8_t> kPassStored = {0x12, 0, 0, 0, 0x77, 0x29, 0x9e, 0x36, 0x88, 0x87, 0x3f,
                                          0xa2, 0xa6, 0x62, 0xbe, 0x21, 0xb0, 0xf2, 0x03, 0xaa,
                                          0, 0};
// An empty password is stored as an empty string, never as none.
const std::vector<uint8_t> kEmptyStored = {2, 0, 0, 0, 0, 0};

std::vector<uint8_t> GuidBytes(const GUID& g) {
  Bytes bytes;
  bytes.U32(g.Data1).U16(g.Data2).U16(g.Data3);
  for (uint8_t b : g.Data4) bytes.Raw({b});
  return bytes.get();
}

// Fields 2 to 10, with the title's stream string given.
Bytes Head(uint32_t version, std::u16string_view name = u"jdoe",
           const std::vector<uint8_t>& title = Bytes().Text(u"Operator").get()) {
  Bytes bytes;
  bytes.U32(version).Text(name).Text(u"John Doe").Raw(title).Text(u"jd@plant.example");
  bytes.Text(u"555-0100").Text(u"17").Text(u"555-0199").Text(u"Night");
  return bytes;
}

struct Values {
  uint16_t expire_every = 30;
  double expiry = 46100.0;
  double changed = 45700.25;
  double connected = 45990.75;
};

// Fields 12 to 18.
std::vector<uint8_t> Middle(const Values& v = {}) {
  return Bytes()
      .Raw(kIdentityBytes)
      .U16(0xFFFF)
      .U16(v.expire_every)
      .Double(v.expiry)
      .U32(90)
      .Double(v.changed)
      .Double(v.connected)
      .get();
}

std::vector<uint8_t> FullRecord(std::u16string_view name = u"jdoe") {
  return Head(4, name).Raw(kPassStored).Raw(Middle()).Text(u"jdoe").Text(u"PLANT").get();
}

std::vector<uint8_t> SavedBytes(ZARACUserObj* user) {
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(user->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> saved;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
  return saved;
}

std::string Text(ZARACUserObj* user, HRESULT (ZARACUserObj::*get)(BSTR*)) {
  Bstr text;
  EXPECT_EQ((user->*get)(text.Out()), S_OK);
  if (text.IsNull()) return "(null)";
  return std::string(text.View().begin(), text.View().end());
}

std::u16string Password(ZARACUserObj* user) {
  Bstr text;
  EXPECT_EQ(user->get_Password(text.Out()), S_OK);
  return text.IsNull() ? u"(null)" : std::u16string(text.View());
}

class UserObjStreamTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    SetClockForTesting([this] { return kNow + clock_calls_++; });
    ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
  }
  void TearDown() override { ResetClockForTesting(); }

  HRESULT LoadBytes(ZARACUserObj* user, const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> in = StreamOf(bytes);
    return user->Load(in.Get());
  }

  int clock_calls_ = 0;
  ComPtr<ZARACUserObj> user_;
};

TEST_F(UserObjStreamTest, LoadsEveryFieldAndSavesTheRecordBack) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another cipher salt";
  const std::vector<uint8_t> record = FullRecord();
  ComPtr<IStream> in = StreamOf(Bytes().Raw(record).U32(0xDEADBEEF).get());  // the node's part
  EXPECT_EQ(user_->IsDirty(), S_OK);
  ASSERT_EQ(user_->Load(in.Get()), S_OK);
  EXPECT_EQ(StreamPosition(in.Get()), record.size());
  EXPECT_EQ(user_->IsDirty(), S_FALSE);

  EXPECT_EQ(Text(user_.Get(), &ZARACUserObj::get_Name), "jdoe");
  EXPECT_EQ(Text(user_.Get(), &ZARACUserObj::get_EmailAddress), "jd@plant.example");
  EXPECT_EQ(Text(user_.Get(), &ZARACUserObj::get_Shift), "Night");
  EXPECT_EQ(Text(user_.Get(), &ZARACUserObj::get_SecureAuthority), "PLANT");
  EXPECT_EQ(Password(user_.Get()), u"pass");
  GUID identity{};
  ASSERT_EQ(user_->GetGUID(&identity), S_OK);
  EXPECT_EQ(GuidBytes(identity), kIdentityBytes);
  SHORT days = 0;
  DATE expiry = 0, changed = 0;
  LONG max_time = 0;
  ASSERT_EQ(user_->get_AutoExpirePasswordEvery(&days), S_OK);
  ASSERT_EQ(user_->get_PasswordExpiryDate(&expiry), S_OK);
  ASSERT_EQ(user_->GetPasswordLastChanged(&changed), S_OK);
  ASSERT_EQ(user_->get_MaxTimeDisconnected(&max_time), S_OK);
  EXPECT_EQ(days, 30);
  EXPECT_EQ(expiry, 46100.0);
  EXPECT_EQ(changed, 45700.25);
  EXPECT_EQ(max_time, 90);
  ULARGE_INTEGER size{};
  ASSERT_EQ(user_->GetSizeMax(&size), S_OK);
  // A four-unit password's stored form fills both its blocks: the bound is the saved size.
  EXPECT_EQ(size.QuadPart, kIdentityBytes.size() + record.size());

  EXPECT_EQ(SavedBytes(user_.Get()), Bytes().Raw(kIdentityBytes).Raw(record).get());
}

TEST_F(UserObjStreamTest, ANewRecordSavesItsDefaults) {
  GUID identity{};
  ASSERT_EQ(user_->GetGUID(&identity), S_OK);
  const std::vector<uint8_t> expected = Bytes()
                                            .Raw(GuidBytes(identity))
                                            .U32(4)
                                            .U32(0).U32(0).U32(0).U32(0)  // Name to Email
                                            .U32(0).U32(0).U32(0).U32(0)  // Telephone to Shift
                                            .Raw(kEmptyStored)
                                            .Raw(GuidBytes(identity))
                                            .U16(0xFFFF)
                                            .U16(365)
                                            .Double(45658.0)
                                            .U32(0xFFFFFFFF)
                                            .Double(-1.0)  // not read through its getter
                                            .Double(0.0)
                                            .U32(0)
                                            .U32(0)
                                            .get();
  EXPECT_EQ(SavedBytes(user_.Get()), expected);
  EXPECT_EQ(user_->IsDirty(), S_FALSE);
  // Only now does asking fix the date of the last change: today, without the time.
  DATE changed = 0;
  ASSERT_EQ(user_->GetPasswordLastChanged(&changed), S_OK);
  EXPECT_EQ(changed, 46000.0);
  ASSERT_EQ(user_->GetPasswordLastChanged(&changed), S_OK);
  EXPECT_EQ(changed, 46000.0);
}

TEST_F(UserObjStreamTest, EveryVersionLoadsAndSavesAsTheCurrentOne) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another cipher salt";
  struct Case {
    uint32_t version;
    std::vector<uint8_t> password;  // as stored in that version
    bool account;                   // fields 19 and 20 present
    bool empty_is_none;             // empty strings load as none
  } cases[] = {
      {1, Bytes().Text(u"pass").get(), false, true},
      {2, Bytes().Text(u"pass").get(), true, true},
      {3, Bytes().Text(u"pass").get(), true, false},
      {4, kPassStored, true, false},
      {9, kPassStored, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    Bytes record = Head(c.version, u"jdoe", kEmptyStored);
    record.Raw(c.password).Raw(Middle());
    if (c.account) record.Text(u"jdoe").Raw(kEmptyStored);
    ASSERT_EQ(LoadBytes(user.Get(), record.get()), S_OK);
    EXPECT_EQ(Password(user.Get()), u"pass");
    EXPECT_EQ(Text(user.Get(), &ZARACUserObj::get_SecureLoginName),
              c.account ? "jdoe" : "(null)");

    // The empty title and authority stay empty or become none.
    const std::vector<uint8_t> empty = c.empty_is_none ? Bytes().U32(0).get() : kEmptyStored;
    Bytes expected;
    expected.Raw(kIdentityBytes).Raw(Head(4, u"jdoe", empty).get()).Raw(kPassStored);
    expected.Raw(Middle());
    if (c.account) {
      expected.Text(u"jdoe").Raw(empty);
    } else {
      expected.U32(0).U32(0);
    }
    const std::vector<uint8_t>& bytes = expected.get();
    EXPECT_EQ(SavedBytes(user.Get()), bytes);
  }
}

TEST_F(UserObjStreamTest, EarlierRecordsEmptyPasswordIsNone) {
  // Up to version 2 the password is one of the strings whose empty value means none.
  for (uint32_t version : {2u, 3u}) {
    SCOPED_TRACE(version);
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    ASSERT_EQ(LoadBytes(user.Get(), Head(version).Text(u"").Raw(Middle()).Text(u"a").Text(u"b")
                                        .get()),
              S_OK);
    EXPECT_EQ(Password(user.Get()), version == 2 ? u"(null)" : u"");
    // Either way it is stored as the empty string.
    const std::vector<uint8_t> saved = SavedBytes(user.Get());
    const size_t at = 16 + Head(4).get().size();
    ASSERT_GE(saved.size(), at + kEmptyStored.size());
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + at, saved.begin() + at + kEmptyStored.size()),
              kEmptyStored);
  }
}

TEST_F(UserObjStreamTest, UnsetValuesOfEarlierRecordsBecomeDefaultsAndOneMoment) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another cipher salt";
  struct Case {
    Values stored;
    Values loaded;
  } cases[] = {
      {{0, 0.0, 0.0, 1.0}, {365, 45658.0, kNow, kNow}},
      {{0, 0.0, 1.0, 0.0}, {365, 45658.0, kNow, kNow}},
      {{1, 0.5, 2.0, -1.0}, {1, 0.5, 2.0, -1.0}},
  };
  for (const Case& c : cases) {
    clock_calls_ = 0;
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    ASSERT_EQ(LoadBytes(user.Get(), Head(4).Raw(kPassStored).Raw(Middle(c.stored)).Text(u"")
                                        .Text(u"").get()),
              S_OK);
    EXPECT_EQ(clock_calls_, 1);
    EXPECT_EQ(SavedBytes(user.Get()), Bytes()
                                          .Raw(kIdentityBytes)
                                          .Raw(Head(4).get())
                                          .Raw(kPassStored)
                                          .Raw(Middle(c.loaded))
                                          .Raw(kEmptyStored)
                                          .Raw(kEmptyStored)
                                          .get());
  }
}

TEST_F(UserObjStreamTest, TheAdministratorLoadsWithTheBuiltInPassword) {
  const std::vector<uint8_t> records[] = {
      Head(4, u"_ADMINISTRATOR").Raw(kPassStored).Raw(Middle()).Text(u"").Text(u"").get(),
      Head(3, u"_administrator").Text(u"other").Raw(Middle()).Text(u"").Text(u"").get(),
      Head(1, u"_Administrator").Text(u"").Raw(Middle()).get(),
  };
  for (const std::vector<uint8_t>& record : records) {
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    ASSERT_EQ(LoadBytes(user.Get(), record), S_OK);
    EXPECT_EQ(Password(user.Get()), BuiltInAdministratorPassword);
    // Saved enciphered, it loads back the same.
    const std::vector<uint8_t> saved = SavedBytes(user.Get());
    ComPtr<ZARACUserObj> again;
    ASSERT_EQ(ZARACUserObj::CreateObject(&again), S_OK);
    ASSERT_EQ(LoadBytes(again.Get(), std::vector<uint8_t>(saved.begin() + 16, saved.end())), S_OK);
    EXPECT_EQ(Password(again.Get()), BuiltInAdministratorPassword);
  }
}

TEST_F(UserObjStreamTest, PasswordsRoundTripUnlessTheirStoredFormIsCut) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another cipher salt";
  std::u16string longest;
  for (int i = 0; i < 127; ++i) longest.push_back(static_cast<char16_t>('!' + i % 90));
  struct Case {
    std::u16string clear;
    bool reads_back;
    std::vector<uint8_t> stored;  // empty: not written out here
  } cases[] = {
      {u"", true, kEmptyStored},
      {longest, true, {}},
      // Found by a search outside this code: (0x04930058, 0) enciphers to (0xcfaf3cdb,
      // 0x0000544f). The zero unit is the last, where the buffer holds a zero anyway.
      {u"X\u0493", true, {8, 0, 0, 0, 0xdb, 0x3c, 0xaf, 0xcf, 0x4f, 0x54, 0, 0}},
      // Also found by search: (0x006e006e, 0) enciphers to (0x64b5309d, 0x4c290000); the cut
      // at the third unit loses the fourth.
      {u"nn", false, {6, 0, 0, 0, 0x9d, 0x30, 0xb5, 0x64, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clear.begin(), c.clear.end()));
    Bstr clear(c.clear);
    EXPECT_EQ(StoredPasswordReadsBack(clear.Get()), c.reads_back);
    // A clear-text record's password is saved as the format gives, readable back or not.
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    ASSERT_EQ(LoadBytes(user.Get(), Head(3).Text(c.clear).Raw(Middle()).Text(u"").Text(u"")
                                        .get()),
              S_OK);
    const std::vector<uint8_t> saved = SavedBytes(user.Get());
    const size_t password_at = 16 + Head(4).get().size();
    if (!c.stored.empty()) {
      ASSERT_GE(saved.size(), password_at + c.stored.size());
      EXPECT_EQ(std::vector<uint8_t>(saved.begin() + password_at,
                                     saved.begin() + password_at + c.stored.size()),
                c.stored);
    }
    ComPtr<ZARACUserObj> again;
    ASSERT_EQ(ZARACUserObj::CreateObject(&again), S_OK);
    ASSERT_EQ(LoadBytes(again.Get(), std::vector<uint8_t>(saved.begin() + 16, saved.end())), S_OK);
    EXPECT_EQ(Password(again.Get()) == c.clear, c.reads_back);
  }
}

TEST_F(UserObjStreamTest, AStoredPasswordIsSavedAsReadUntilItIsSet) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another cipher salt";
  // The stored form of "nn", cut at a zero unit: what it deciphers to enciphers to other bytes,
  // which a save must not put in its place.
  const std::vector<uint8_t> cut = {6, 0, 0, 0, 0x9d, 0x30, 0xb5, 0x64, 0, 0};
  const size_t password_at = 16 + Head(4).get().size();
  const auto stored_in = [&](const std::vector<uint8_t>& saved) {
    return std::vector<uint8_t>(saved.begin() + password_at,
                                saved.begin() + password_at + cut.size());
  };
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "used" : "unused");
    ComPtr<ZARACUserObj> user;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user), S_OK);
    ASSERT_EQ(LoadBytes(user.Get(), Head(4).Raw(cut).Raw(Middle()).Text(u"").Text(u"").get()),
              S_OK);
    const std::u16string clear = used ? Password(user.Get()) : u"";
    std::vector<uint8_t> saved = SavedBytes(user.Get());
    ASSERT_GE(saved.size(), password_at + cut.size());
    EXPECT_EQ(stored_in(saved), cut);
    ULARGE_INTEGER size{};
    ASSERT_EQ(user->GetSizeMax(&size), S_OK);
    EXPECT_GE(size.QuadPart, saved.size() - 16);
    if (used) {
      EXPECT_EQ(Password(user.Get()), clear);
    }

    // A password set in its place is enciphered anew.
    ASSERT_EQ(user->Reset(ertEveryone), S_OK);
    saved = SavedBytes(user.Get());
    ComPtr<ZARACUserObj> again;
    ASSERT_EQ(ZARACUserObj::CreateObject(&again), S_OK);
    ASSERT_EQ(LoadBytes(again.Get(), std::vector<uint8_t>(saved.begin() + 16, saved.end())), S_OK);
    // The preset has no password, which is stored as the empty one.
    EXPECT_EQ(Password(user.Get()), u"(null)");
    EXPECT_EQ(Password(again.Get()), u"");
  }
}

TEST_F(UserObjStreamTest, AFailedLoadChangesNothing) {
  // The administrator keeps the built-in password through every failed load.
  ASSERT_EQ(user_->Reset(ert_Admin), S_OK);
  ASSERT_EQ(user_->PutPasswordLastChanged(45000.0), S_OK);
  const std::vector<uint8_t> before = SavedBytes(user_.Get());

  std::vector<std::vector<uint8_t>> damaged;
  for (const std::vector<uint8_t>& record :
       {FullRecord(), FullRecord(u"_Administrator"),
        Head(1).Text(u"").Raw(Middle()).get()}) {
    for (size_t size = 0; size < record.size(); ++size) {
      damaged.emplace_back(record.begin(), record.begin() + static_cast<ptrdiff_t>(size));
    }
  }
  damaged.push_back(Bytes().U32(4).U32(3).Unit('a').Unit(0).get());             // odd count
  damaged.push_back(Bytes().U32(4).U32(0x7FFFFFFE).Unit(0).get());              // past the end
  damaged.push_back(Bytes().U32(4).U32(4).Unit('a').Unit('b').U32(0).get());    // no terminator
  damaged.push_back(Head(4).U32(5).Unit('a').Unit('b').Unit(0).get());           // password's
  for (const std::vector<uint8_t>& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    ComPtr<IStream> in = StreamOf(bytes);
    EXPECT_TRUE(FAILED(user_->Load(in.Get())));
    EXPECT_LE(StreamPosition(in.Get()), bytes.size());
    EXPECT_EQ(Password(user_.Get()), BuiltInAdministratorPassword);
    EXPECT_EQ(user_->IsDirty(), S_FALSE);  // as the save left it
  }
  EXPECT_EQ(SavedBytes(user_.Get()), before);
}

TEST_F(UserObjStreamTest, AFailedWriteIsPassedUpAndLeavesTheRecordDirty) {
  ComPtr<ZARACUserObj> last;
  const uint64_t writes = ForEachWriteFault(
      [&](IStream* stream) {
        EXPECT_EQ(ZARACUserObj::CreateObject(&last), S_OK);
        return last->Save(stream, TRUE);
      },
      StreamFault{},
      [&](uint64_t after, HRESULT hr) {
        EXPECT_EQ(hr, E_FAIL) << after;
        EXPECT_EQ(last->IsDirty(), S_OK) << after;
      });
  EXPECT_GE(writes, 20u);
}

}  // namespace
}  // namespace users_groups_test
