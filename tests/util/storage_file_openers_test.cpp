/*
 * Tests the wrappers that create and open compound storage files: their option blocks, the
 * 4096-byte sectors of the files they write, and how exclusion lists combine with a priority
 * storage. Each test gets its own temporary folder and one file path. The path is kept as UTF-8
 * for reading raw bytes and as UTF-16 for the storage calls. SectorShift reads header byte 30, the
 * compound file's sector shift: 9 means 512-byte sectors and 12 means 4096-byte ones.
 */
#include "util/storage_file_openers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

namespace {

constexpr DWORD kWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

class StorageFileOpeners : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "storage_openers_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/file.stg";
    name_ = Utf8ToUtf16(path_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // This returns 0 when the file is too short to hold that header byte.
  uint8_t SectorShift() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    return bytes.size() > 30 ? static_cast<uint8_t>(bytes[30]) : 0;
  }

  std::string dir_;
  std::string path_;
  std::u16string name_;
};

TEST_F(StorageFileOpeners, OptionsAreVersionOneWithLargeSectors) {
  // Both blocks must be version 1 with 4096-byte sectors. They are distinct objects, but each
  // accessor returns the same one every time.
  for (const LmStgOptions* options : {&StorageCreateOptions(), &StorageOpenOptions()}) {
    EXPECT_EQ(options->usVersion, 1);
    EXPECT_EQ(options->reserved, 0);
    EXPECT_EQ(options->ulSectorSize, 4096u);
  }
  EXPECT_NE(&StorageCreateOptions(), &StorageOpenOptions());
  EXPECT_EQ(&StorageCreateOptions(), &StorageCreateOptions());
}

TEST_F(StorageFileOpeners, CreatedAndRewrittenFilesUseLargeSectors) {
  {
    ComPtr<IStorage> storage;
    // The inner scope releases the storage, so the file is complete on disk before its header is
    // read.
    ASSERT_EQ(CreateStorageFile(name_.c_str(), kWrite, 12345, storage.ReleaseAndGetAddressOf()),
              S_OK);
  }
  EXPECT_EQ(SectorShift(), 12);

  // A file written with small sectors takes the open options' size when it is written again.
  std::filesystem::remove(path_);
  {
    ComPtr<IStorage> storage;
    // A plain StgCreateStorageEx with no options writes the default 512-byte sectors, as the shift
    // of 9 confirms.
    ASSERT_EQ(StgCreateStorageEx(name_.c_str(), kWrite, STGFMT_DOCFILE, 0, nullptr, nullptr,
                                 IID_IStorage, storage.ReleaseAndGetVoidAddress()),
              S_OK);
  }
  ASSERT_EQ(SectorShift(), 9);
  ComPtr<IStorage> storage;
  // Opening transacted and committing rewrites the whole file with the open options.
  ASSERT_EQ(OpenStorageFile(name_.c_str(), nullptr, kWrite | STGM_TRANSACTED, nullptr, 0,
                            storage.ReleaseAndGetAddressOf()),
            S_OK);
  // Large enough for libgsf to name an allocation-table sector it never writes.
  const std::vector<uint8_t> written(520192, 0x5A);
  ComPtr<IStream> stream;
  ASSERT_EQ(storage->CreateStream(u"Change", kWrite, 0, 0, stream.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(stream->Write(written.data(), static_cast<ULONG>(written.size()), nullptr), S_OK);
  // The stream is released before Commit and before the storage itself.
  stream.Reset();
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage.Reset();
  EXPECT_EQ(SectorShift(), 12);

  ASSERT_EQ(OpenStorageFile(name_.c_str(), nullptr, kRead, nullptr, 0,
                            storage.ReleaseAndGetAddressOf()),
            S_OK);
  ASSERT_EQ(storage->OpenStream(u"Change", nullptr, kRead, 0, stream.ReleaseAndGetAddressOf()),
            S_OK);
  // The buffer is one byte larger than the data, so the read proves that no more than the written
  // bytes come back.
  std::vector<uint8_t> read(written.size() + 1);
  ULONG count = 0;
  ASSERT_EQ(stream->Read(read.data(), static_cast<ULONG>(read.size()), &count), S_OK);
  read.resize(count);
  EXPECT_TRUE(read == written);
}

TEST_F(StorageFileOpeners, ExclusionsAreDroppedOnlyWithoutAPriorityStorage) {
  {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateStorageFile(name_.c_str(), kWrite, 0, storage.ReleaseAndGetAddressOf()), S_OK);
  }
  OLECHAR excluded[] = u"Excluded";
  LPOLESTR exclude[] = {excluded, nullptr};
  ComPtr<IStorage> storage;
  // An exclusion list with a file name and no priority storage is accepted; it is dropped.
  EXPECT_EQ(OpenStorageFile(name_.c_str(), nullptr, kRead, exclude, 7,
                            storage.ReleaseAndGetAddressOf()),
            S_OK);

  ComPtr<IStorage> priority;
  ASSERT_EQ(OpenStorageFile(name_.c_str(), nullptr, STGM_READ | STGM_PRIORITY, nullptr, 0,
                            priority.ReleaseAndGetAddressOf()),
            S_OK);
  // Detach hands the priority storage to OpenStorageFile. Combined with an exclusion list, it is
  // refused with STG_E_INVALIDPARAMETER.
  EXPECT_EQ(OpenStorageFile(nullptr, priority.Detach(), kRead, exclude, 0,
                            storage.ReleaseAndGetAddressOf()),
            STG_E_INVALIDPARAMETER);
  // A new priority storage is opened because the previous one was handed over.
  ASSERT_EQ(OpenStorageFile(name_.c_str(), nullptr, STGM_READ | STGM_PRIORITY, nullptr, 0,
                            priority.ReleaseAndGetAddressOf()),
            S_OK);
  // Without exclusions, opening from a priority storage succeeds.
  EXPECT_EQ(OpenStorageFile(nullptr, priority.Detach(), kRead, nullptr, 0,
                            storage.ReleaseAndGetAddressOf()),
            S_OK);
}

}  // namespace
