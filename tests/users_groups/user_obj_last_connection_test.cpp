// The last connection date kept in the current user's registry for each computer, server and
// user: written by every put, the later date winning when read, and no key at all for names
// that hold the registry's path separator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/system/computer_name.h"
#include "tests/users_groups/user_obj_fixture.h"

namespace users_groups_test {
namespace {

constexpr char kConnections[] = "Software\\Gatrix\\Access Control\\Connections";
constexpr char kKey[] = "Software\\Gatrix\\Access Control\\Connections\\WS01\\SRV\\jdoe";
constexpr char kValue[] = "LastDateConnected";

std::vector<uint8_t> DateBytes(DATE date) {
  return Bytes().Double(date).get();
}

// The stored value's bytes; empty when there is none.
std::vector<uint8_t> StoredValue(const char* key_name = kKey) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::vector<uint8_t> bytes(16);
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(bytes.size());
  const LONG read = RegQueryValueEx(key, kValue, nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_BINARY) return {};
  bytes.resize(size);
  return bytes;
}

void Store(const std::vector<uint8_t>& bytes, DWORD type = REG_BINARY) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, kValue, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

bool ConnectionsKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kConnections, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

class LastConnectionTest : public UserObjTest {
 protected:
  void SetUp() override {
    UserObjTest::SetUp();
    RegDeleteTree(HKEY_CURRENT_USER, kConnections);
    SetComputerNameForTesting([this] { return computer_; });
    Name(u"jdoe");
    Attach();
  }
  void TearDown() override {
    ResetComputerNameForTesting();
    RegDeleteTree(HKEY_CURRENT_USER, kConnections);
    UserObjTest::TearDown();
  }
  DATE Get(std::u16string_view server = u"SRV") {
    DATE date = -5;
    EXPECT_EQ(user_->GetLastDateConnected(Bstr(server).Get(), &date), S_OK);
    return date;
  }

  std::string computer_ = "ws01.plant.example";
};

TEST_F(LastConnectionTest, APutIsKeptInTheRecordAndTheRegistry) {
  ASSERT_EQ(user_->PutLastDateConnected(Bstr(u"SRV").Get(), 45900.5), S_OK);
  EXPECT_EQ(StoredValue(), DateBytes(45900.5));
  EXPECT_EQ(Get(), 45900.5);
  EXPECT_TRUE(log_.empty());  // nobody is told
}

TEST_F(LastConnectionTest, TheLaterDateWins) {
  struct Case {
    DATE held;
    std::vector<uint8_t> stored;
    DWORD type;
    DATE read;
  } cases[] = {
      {45900.5, DateBytes(46000.25), REG_BINARY, 46000.25},
      {45900.5, DateBytes(45000.0), REG_BINARY, 45900.5},
      {45900.5, {1, 2, 3, 4}, REG_BINARY, 45900.5},          // not a date
      {45900.5, DateBytes(46000.25), REG_SZ, 45900.5},       // not binary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    computer_ = "";  // the put keeps it in the record only
    ASSERT_EQ(user_->PutLastDateConnected(Bstr(u"SRV").Get(), c.held), S_OK);
    computer_ = "ws01";
    Store(c.stored, c.type);
    EXPECT_EQ(Get(), c.read);
    EXPECT_EQ(Get(), c.read);  // and it stays
  }
  // Taking the later date changes nothing that is saved with the data set.
  EXPECT_EQ(user_->IsDirty(), S_OK);
  EXPECT_TRUE(log_.empty());
}

TEST_F(LastConnectionTest, NamesWithAPathSeparatorSkipTheRegistry) {
  struct Case {
    const char* computer;
    std::u16string_view server;
    std::u16string_view user;
  } cases[] = {
      {"ws\\01", u"SRV", u"jdoe"},
      {"ws01", u"..\\..\\Run", u"jdoe"},
      {"ws01", u"SRV", u"j\\doe"},
      {"", u"SRV", u"jdoe"},  // no computer name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
    Name(c.user);
    computer_ = c.computer;
    ASSERT_EQ(user_->PutLastDateConnected(Bstr(c.server).Get(), 45900.5), S_OK);
    EXPECT_FALSE(ConnectionsKeyExists());
    DATE date = 0;
    ASSERT_EQ(user_->GetLastDateConnected(Bstr(c.server).Get(), &date), S_OK);
    EXPECT_EQ(date, 45900.5);
  }
}

}  // namespace
}  // namespace users_groups_test
