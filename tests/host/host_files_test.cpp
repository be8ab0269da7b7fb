// The files a host keeps in its home (the registry file, the store, the accounts file): a FIFO
// or directory in a file's place is refused at once, never waited on, and a temporary file
// left by a crash, or a link or directory in its place, never makes a save write elsewhere or
// fail for good.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <utility>

#include "host/account_service.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

enum class HomeFile { kRegistry, kStore, kAccounts };
enum class Kind { kFifo, kDirectory };

void MakeInPlace(const std::string& path, Kind kind) {
  if (kind == Kind::kFifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  }
}

// A hang would stop the whole suite: the guard turns it into a failing test. It never decides
// a result otherwise.
class HostFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    RegistryClear();
    alarm(60);
  }
  void TearDown() override {
    alarm(0);
    RegistryClear();
  }
};

TEST_F(HostFilesTest, ANonRegularFileInPlaceOfAHomeFileIsRefusedWithoutWaiting) {
  struct Case {
    HomeFile file;
    Kind kind;
  } cases[] = {
      {HomeFile::kRegistry, Kind::kFifo},  {HomeFile::kRegistry, Kind::kDirectory},
      {HomeFile::kStore, Kind::kFifo},     {HomeFile::kStore, Kind::kDirectory},
      {HomeFile::kAccounts, Kind::kFifo},  {HomeFile::kAccounts, Kind::kDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.file) * 10 + static_cast<int>(c.kind));
    HomeFolder home;
    switch (c.file) {
      case HomeFile::kRegistry: {
        const std::string path = home.path() + "/registry.reg";
        MakeInPlace(path, c.kind);
        RegistryFileError error;
        EXPECT_EQ(RegistryLoadFile(path, &error), ERROR_CANTREAD);
        EXPECT_EQ(error.message, path + " is not a regular file");
        break;
      }
      case HomeFile::kStore: {
        MakeInPlace(home.store(), c.kind);
        for (bool read_only : {false, true}) {
          ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1", 2000, read_only);
          Bstr folder(kFolder), name(kName);
          EXPECT_EQ(local->ItemExists(folder.Get(), name.Get()), STG_E_DOCFILECORRUPT);
          EXPECT_EQ(local->store().database().open_error(),
                    home.store() + " is not a regular file");
          local->Shutdown();
        }
        break;
      }
      case HomeFile::kAccounts: {
        const std::string path = AccountsFilePath(home.path());
        MakeInPlace(path, c.kind);
        AccountsData data;
        std::string problem;
        EXPECT_TRUE(FAILED(ReadAccountsFile(path, &data, &problem)));
        EXPECT_EQ(problem, path + " is not a regular file");
        EXPECT_TRUE(FAILED(AddAccount(path, "CORP", "alice", u"pw", 1, 0)));
        break;
      }
    }
  }
}

// The store holds password hashes: a link in its place would let whoever made it choose the file
// the host reads and writes, and a store someone made readable to others must not stay so.
TEST_F(HostFilesTest, TheStoreIsNeverOpenedThroughALinkAndBecomesPrivateWhenWritten) {
  HomeFolder elsewhere;
  const auto item_exists = [](const std::string& home, bool read_only) {
    ComPtr<GdxLocal> local = MakeLocal(home, "alice", "m1", 2000, read_only);
    Bstr folder(kFolder), name(kName);
    const HRESULT hr = local->ItemExists(folder.Get(), name.Get());
    const std::string reason = local->store().database().open_error();
    local->Shutdown();
    return std::make_pair(hr, reason);
  };
  ASSERT_EQ(item_exists(elsewhere.path(), false).first, S_FALSE);  // a real store to link to

  HomeFolder home;
  ASSERT_EQ(symlink(elsewhere.store().c_str(), home.store().c_str()), 0);
  for (bool read_only : {false, true}) {
    EXPECT_EQ(item_exists(home.path(), read_only),
              std::make_pair(STG_E_DOCFILECORRUPT, home.store() + " is not a regular file"))
        << read_only;
  }

  const auto mode = [&] {
    struct stat st = {};
    EXPECT_EQ(stat(elsewhere.store().c_str(), &st), 0);
    return st.st_mode & 07777;
  };
  ASSERT_EQ(chmod(elsewhere.store().c_str(), 0644), 0);
  EXPECT_EQ(item_exists(elsewhere.path(), true).first, S_FALSE);
  EXPECT_EQ(mode(), 0644u) << "a reader changes nothing";
  EXPECT_EQ(item_exists(elsewhere.path(), false).first, S_FALSE);
  EXPECT_EQ(mode(), 0600u);
}

// What a crash or someone else may leave at "<file>.tmp".
enum class Leftover { kStaleFile, kLinkToAnotherFile, kDirectory };

// Saves one change into the file: the registry's save or an account added.
HRESULT SaveInto(HomeFile file, const std::string& path, int round) {
  const std::string name = "k" + std::to_string(round);
  if (file == HomeFile::kRegistry) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) != ERROR_SUCCESS) {
      return E_FAIL;
    }
    RegCloseKey(key);
    return RegistrySaveFile() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(ERROR_CANTWRITE);
  }
  return AddAccount(path, "CORP", name, u"pw", 1, 0);
}

TEST_F(HostFilesTest, ALeftoverTemporaryFileNeitherRedirectsNorStopsTheNextSave) {
  struct Case {
    HomeFile file;
    Leftover leftover;
  } cases[] = {
      {HomeFile::kRegistry, Leftover::kStaleFile},
      {HomeFile::kRegistry, Leftover::kLinkToAnotherFile},
      {HomeFile::kRegistry, Leftover::kDirectory},
      {HomeFile::kAccounts, Leftover::kStaleFile},
      {HomeFile::kAccounts, Leftover::kLinkToAnotherFile},
      {HomeFile::kAccounts, Leftover::kDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.file) * 10 + static_cast<int>(c.leftover));
    RegistryClear();
    HomeFolder home;
    const std::string path = c.file == HomeFile::kRegistry ? home.path() + "/registry.reg"
                                                           : AccountsFilePath(home.path());
    if (c.file == HomeFile::kRegistry) {
      ASSERT_EQ(RegistryLoadFile(path), ERROR_SUCCESS);
    }
    ASSERT_EQ(SaveInto(c.file, path, 1), S_OK);

    const std::string temporary = path + ".tmp";
    const std::string outside = home.path() + "/outside";
    switch (c.leftover) {
      case Leftover::kStaleFile:
        std::ofstream(temporary) << "half a file from a crash";
        ASSERT_EQ(chmod(temporary.c_str(), 0644), 0);
        break;
      case Leftover::kLinkToAnotherFile:
        std::ofstream(outside) << "keep";
        ASSERT_EQ(symlink(outside.c_str(), temporary.c_str()), 0);
        break;
      case Leftover::kDirectory:
        ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((temporary + "/inside").c_str(), 0700), 0);
        break;
    }
    if (c.leftover == Leftover::kDirectory) {
      // Not a file anyone should remove for us: the save fails and says so, and succeeds once
      // it is gone.
      EXPECT_EQ(SaveInto(c.file, path, 2), HRESULT_FROM_WIN32(ERROR_CANTWRITE));
      std::filesystem::remove_all(temporary);
    }
    EXPECT_EQ(SaveInto(c.file, path, 3), S_OK);
    const std::string saved = ReadFile(path);
    EXPECT_NE(saved.find("k1"), std::string::npos);
    EXPECT_NE(saved.find("k3"), std::string::npos);
    struct stat st = {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(lstat(temporary.c_str(), &st), 0) << "nothing stays behind";
    if (c.leftover == Leftover::kLinkToAnotherFile) {
      EXPECT_EQ(ReadFile(outside), "keep");
    }
  }
}

}  // namespace
}  // namespace host_test
