/*
 * Tests the in-memory registry calls. It checks names that ignore ASCII case but keep their first
 * spelling, path and depth limits, the buffer-size rules of queries, type checks on set, access
 * rights, handles to deleted or closed keys, sorted enumeration and tree deletion. The fixture
 * clears the registry around each test and records every handle from Create and Open in opened_ so
 * TearDown can close it. A test that closes such a handle itself pops it from opened_ so it is not
 * closed twice.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry_file.h"

namespace {

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override { RegistryClear(); }
  void TearDown() override {
    // Handles are closed before the clear, while their keys still exist.
    for (HKEY key : opened_) RegCloseKey(key);
    RegistryClear();
  }

  HKEY Create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    opened_.push_back(key);
    return key;
  }
  HKEY Open(HKEY parent, const char* path, REGSAM access) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(parent, path, 0, access, &key), ERROR_SUCCESS);
    opened_.push_back(key);
    return key;
  }

  std::vector<HKEY> opened_;
};

LONG SetText(HKEY key, const char* name, const char* text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1));
}

// Any failing status, including ERROR_KEY_DELETED, turns into "<missing>", so callers cannot tell
// the failures apart. The text ends at the first NUL in the zeroed 256-byte buffer.
std::string QueryText(HKEY key, const char* name) {
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  DWORD type = REG_NONE;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS) {
    return "<missing>";
  }
  return buffer;
}

// Enumerates by index until the first status other than success. size is reset on each pass
// because the call overwrites it with the name length without the terminator.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[128];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, size);
  }
  return names;
}

TEST_F(RegistryTest, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
  HKEY created = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary", 0, nullptr, 0,
                           KEY_WRITE, nullptr, &created, &disposition),
            ERROR_SUCCESS);
  opened_.push_back(created);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(SetText(created, "Last Backup Dir", "/srv/backup"), ERROR_SUCCESS);

  HKEY again = nullptr;
  // A different spelling of the same path opens the existing key, and enumerating Software still
  // shows the spelling used when the key was created.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\CORVEL\\tessary", 0, nullptr, 0, KEY_READ,
                           nullptr, &again, &disposition),
            ERROR_SUCCESS);
  opened_.push_back(again);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(QueryText(again, "LAST BACKUP DIR"), "/srv/backup");
  EXPECT_EQ(SubkeyNames(Open(HKEY_LOCAL_MACHINE, "Software", KEY_READ)),
            std::vector<std::string>{"Corvel"});
  // Only ASCII letters fold: "É" and "é" are different names.
  ASSERT_EQ(SetText(created, "\xC3\x89t\xC3\xA9", "upper"), ERROR_SUCCESS);
  EXPECT_EQ(QueryText(again, "\xC3\xA9T\xC3\xA9"), "<missing>");
}

TEST_F(RegistryTest, OpenAnswersMissingKeysAndBadPaths) {
  // A non-null starting value shows that a failed open writes nullptr into the output.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  // An empty segment between two backslashes makes open report not found and create report an
  // invalid parameter. A 256-character name exceeds the limit.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "a\\\\b", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::string(256, 'k').c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &key),
            ERROR_INVALID_HANDLE);
}

// A key lies at most 512 levels below its root, whether made in one call or level by level.
TEST_F(RegistryTest, CreateRefusesKeysDeeperThanTheLimit) {
  // Builds a path of depth levels, so levels(3) is "k\\k\\k".
  auto levels = [](size_t depth) {
    std::string path = "k";
    for (size_t i = 1; i < depth; ++i) path += "\\k";
    return path;
  };
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, levels(513).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key, nullptr);
  // From depth 511, "k\\k" would reach 513 and is refused, while "k" reaches the limit of 512.
  // Depth is counted from the root, not from the handle.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, levels(511).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  HKEY deepest = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "k\\k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deepest, nullptr),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegCreateKeyEx(key, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deepest, nullptr),
            ERROR_SUCCESS);
  HKEY below = nullptr;
  EXPECT_EQ(RegCreateKeyEx(deepest, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(deepest);
  RegCloseKey(key);
}

// The three bytes are stored without a terminator, yet every query reports a size of 4 because the
// registry adds and counts the NUL.
TEST_F(RegistryTest, QueryFollowsTheBufferSizeRules) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Config");
  // Stored without its terminator by the caller: the registry adds it and counts it.
  ASSERT_EQ(RegSetValueEx(key, "Server", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
            ERROR_SUCCESS);

  struct Case {
    bool with_data;
    DWORD buffer_size;
    LONG expected;
    DWORD size_after;
    const char* text_after;  // null when the buffer must be left alone
  } cases[] = {
      {false, 0, ERROR_SUCCESS, 4, nullptr},   // null data asks the size
      {true, 3, ERROR_MORE_DATA, 4, nullptr},  // the terminator does not fit
      {true, 0, ERROR_MORE_DATA, 4, nullptr}, {true, 4, ERROR_SUCCESS, 4, "abc"},
      {true, 100, ERROR_SUCCESS, 4, "abc"},
  };
  for (const Case& c : cases) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD size = c.buffer_size;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueEx(key, "Server", nullptr, &type,
                              c.with_data ? reinterpret_cast<BYTE*>(buffer) : nullptr, &size),
              c.expected)
        << c.buffer_size;
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, c.size_after);
    if (c.text_after != nullptr) {
      EXPECT_STREQ(buffer, c.text_after);
    } else {
      // Whenever the data does not fit or is not asked for, the buffer is left untouched and only
      // size is set.
      EXPECT_EQ(buffer[0], 'x');
    }
  }

  BYTE byte = 0;
  // A data buffer with no size pointer is refused.
  EXPECT_EQ(RegQueryValueEx(key, "Server", nullptr, nullptr, &byte, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key, "Servers", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
  // A null name asks for the default value, which this key does not have.
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);

  const DWORD two = 2;
  // Setting an existing name with another type replaces both the type and the data, and the lookup
  // below finds it under a lower-case spelling.
  ASSERT_EQ(RegSetValueEx(key, "Server", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4),
            ERROR_SUCCESS);
  DWORD number = 0;
  DWORD size = sizeof number;
  DWORD type = REG_NONE;
  EXPECT_EQ(RegQueryValueEx(key, "server", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 2u);
}

TEST_F(RegistryTest, SetRefusesDataThatDoesNotSuitItsType) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Config");
  const BYTE bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // A DWORD given 3 bytes, a QWORD given 4 bytes, REG_SZ bytes that are not UTF-8, a name holding
  // a newline, and null data with a nonzero size are all refused. Null data with size 0 is
  // accepted.
  EXPECT_EQ(RegSetValueEx(key, "d", 0, REG_DWORD, bytes, 3), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "q", 0, REG_QWORD, bytes, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>("\xFF"), 2),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "line\nbreak", 0, REG_BINARY, bytes, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "b", 0, REG_BINARY, nullptr, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AccessRightsAndHandleStates) {
  HKEY writable = Create(HKEY_LOCAL_MACHINE, "Config\\MANAGER");
  ASSERT_EQ(SetText(writable, "v", "1"), ERROR_SUCCESS);
  HKEY read_only = Open(HKEY_LOCAL_MACHINE, "Config", KEY_READ);

  // A KEY_READ handle may not set or delete values, create subkeys or delete subkeys. A
  // KEY_QUERY_VALUE handle may not enumerate subkeys.
  EXPECT_EQ(SetText(read_only, "v", "2"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(Open(HKEY_LOCAL_MACHINE, "Config\\MANAGER", KEY_READ), "v"),
            ERROR_ACCESS_DENIED);
  HKEY created = nullptr;
  EXPECT_EQ(
      RegCreateKeyEx(read_only, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
      ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(read_only, "MANAGER"), ERROR_ACCESS_DENIED);
  HKEY query_only = Open(HKEY_LOCAL_MACHINE, "Config", KEY_QUERY_VALUE);
  DWORD size = 0;
  char name[8];
  EXPECT_EQ(RegEnumKeyEx(query_only, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);

  // Roots cannot be deleted; a key with subkeys needs the tree delete.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, nullptr), ERROR_ACCESS_DENIED);
  // An empty path names the root itself, which cannot be deleted.
  EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
  // Config still has its subkey MANAGER.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Config"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Config\\Nothing"), ERROR_FILE_NOT_FOUND);

  // A handle to a deleted key answers ERROR_KEY_DELETED, even when the name comes back.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Config\\manager"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(writable, "v", "3"), ERROR_KEY_DELETED);
  // Creating the name again makes a new key, and the old handle stays tied to the deleted one.
  Create(HKEY_LOCAL_MACHINE, "Config\\MANAGER");
  EXPECT_EQ(QueryText(writable, "v"), "<missing>");
  EXPECT_EQ(RegQueryValueEx(writable, "v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);

  HKEY closed = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Config", 0, KEY_READ, &closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(closed, "v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);  // roots stay open
}

TEST_F(RegistryTest, EnumerationIsSortedIgnoringCase) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Access Control");
  for (const char* name : {"gamma", "Beta", "alpha", "ALPHA2", "_under"}) {
    RegCloseKey(Create(key, name));
    // The handle was already closed, so it is removed from opened_.
    opened_.pop_back();
    ASSERT_EQ(SetText(key, name, name), ERROR_SUCCESS);
  }
  // The default value has an empty name and is enumerated first.
  ASSERT_EQ(SetText(key, nullptr, "default"), ERROR_SUCCESS);
  // Letters fold to lower case, so "_" sorts before every letter, not between Z and a.
  EXPECT_EQ(SubkeyNames(key),
            (std::vector<std::string>{"_under", "alpha", "ALPHA2", "Beta", "gamma"}));

  std::vector<std::string> values;
  char name[32];
  char data[32];
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name;
    DWORD data_size = sizeof data;
    DWORD type = 0;
    const LONG status = RegEnumValue(key, i, name, &name_size, nullptr, &type,
                                     reinterpret_cast<BYTE*>(data), &data_size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(status, ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    values.push_back(std::string(name, name_size) + "=" + data);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"=default", "_under=_under", "alpha=alpha",
                                              "ALPHA2=ALPHA2", "Beta=Beta", "gamma=gamma"}));

  // The name buffer counts its terminator.
  DWORD size = 6;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // Seven bytes hold "_under" and its NUL. On success size is set to 6, the length without the
  // terminator.
  size = 7;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(name, "_under");
}

TEST_F(RegistryTest, DeleteTreeRemovesASubtreeOrEmptiesAKey) {
  HKEY clsid = Create(HKEY_CLASSES_ROOT, "CLSID");
  // The path creates two levels in one call.
  HKEY server = Create(clsid, "{1}\\InprocServer32");
  ASSERT_EQ(SetText(server, nullptr, "/lib/x.so"), ERROR_SUCCESS);
  RegCloseKey(Create(clsid, "{2}"));
  opened_.pop_back();
  ASSERT_EQ(SetText(clsid, "kept?", "no"), ERROR_SUCCESS);

  // Deleting the subtree also removes the nested key, so the server handle no longer finds its
  // value. A second delete of the same name reports not found.
  EXPECT_EQ(RegDeleteTree(clsid, "{1}"), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(clsid), std::vector<std::string>{"{2}"});
  EXPECT_EQ(QueryText(server, nullptr), "<missing>");
  EXPECT_EQ(RegDeleteTree(clsid, "{1}"), ERROR_FILE_NOT_FOUND);

  // A null subkey empties clsid of all its subkeys and values while the key and its handle stay
  // usable.
  EXPECT_EQ(RegDeleteTree(clsid, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(clsid).empty());
  EXPECT_EQ(QueryText(clsid, "kept?"), "<missing>");
  EXPECT_EQ(SetText(clsid, "still", "open"), ERROR_SUCCESS);  // the key itself stays
}

}  // namespace
