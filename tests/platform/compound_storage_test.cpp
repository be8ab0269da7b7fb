/*
 * Drives the compound-file storage API end to end against real files, with a fresh temporary
 * folder for each test. Each test creates or opens a root through Create or Open, writes streams
 * with PutStream and reads them back with GetStream, usually through a newly opened root, so the
 * checks go through the bytes on disk. Byte contents come from Pattern, whose seed keeps one
 * stream's contents apart from another's. Some tests patch raw file bytes to check that damaged
 * files are refused, and one cross-checks the output with python3-olefile when it is installed.
 * One test maps drive-letter names below a drive root, which is process-wide state that TearDown
 * restores.
 */
#include "platform/storage/storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/storage/compound_file.h"
#include "platform/system/drive_paths.h"
#include "platform/system/trace.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every mode built here asks for exclusive sharing; RefusedArgumentsAndModes shows that a stream
// created with STGM_SHARE_DENY_NONE is refused with STG_E_INVALIDFLAG.
constexpr DWORD kExclusive = STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | kExclusive;
constexpr DWORD kWrite = STGM_READWRITE | kExclusive;
// A transacted root holds its changes until Commit; the tests show that releasing one uncommitted
// leaves the file untouched, or never creates it.
constexpr DWORD kTransacted = STGM_READWRITE | STGM_TRANSACTED | kExclusive;

// Fills with seed + 7*i, wrapping modulo 256: seed 1 gives 1, 8, 15, 22, and so on, so different
// seeds give different contents of the same size and a misplaced sector shows up as a mismatch.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

class CompoundStorage : public testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place and creates the folder, so each test gets its own folder
  // and its own file path.
  void SetUp() override {
    std::string pattern = testing::TempDir() + "compound_storage_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/file.stg";
    name_ = Utf8ToUtf16(path_);
    // The drive root is process-wide; saving it here lets TearDown put it back after
    // DrivePathsLandBelowTheDriveRoot changes it.
    saved_drive_root_ = GetDriveRoot();
  }
  void TearDown() override {
    SetDriveRoot(saved_drive_root_);
    // Removes the folder and everything the test left in it, including damaged images and the
    // expected-bytes file.
    std::filesystem::remove_all(dir_);
  }

  // The STGOPTIONS fields are version 1, reserved 0, the sector size and no template.
  // ReleaseAndGetVoidAddress drops any storage the pointer held first, so one pointer can be
  // reused. Without STGM_CREATE in mode, an existing file makes this fail.
  HRESULT Create(DWORD mode, ComPtr<IStorage>* storage, uint32_t sector_size = 512) {
    STGOPTIONS options{1, 0, sector_size, nullptr};
    return StgCreateStorageEx(name_.c_str(), mode, STGFMT_DOCFILE, 0, &options, nullptr,
                              IID_IStorage, storage->ReleaseAndGetVoidAddress());
  }
  // Passes no priority storage and no exclusion list. ReleaseAndGetAddressOf releases the previous
  // root, which the tests rely on to get a fresh view of the file each time.
  HRESULT Open(DWORD mode, ComPtr<IStorage>* storage) {
    return StgOpenStorage(name_.c_str(), nullptr, mode, nullptr, 0,
                          storage->ReleaseAndGetAddressOf());
  }

  // A failed ASSERT here returns only from this helper, so callers that must stop wrap it in
  // ASSERT_NO_FATAL_FAILURE. STGM_CREATE replaces a stream of the same name, and the stream is
  // released on return.
  static void PutStream(IStorage* storage, const char16_t* name, const Bytes& bytes) {
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kWrite | STGM_CREATE, 0, 0,
                                    stream.ReleaseAndGetAddressOf()),
              S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
    ASSERT_EQ(written, bytes.size());
  }
  // When the stream cannot be opened, the EXPECT records the failure and an empty vector comes
  // back, so callers can still compare without crashing.
  static Bytes GetStream(IStorage* storage, const char16_t* name) {
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(name, nullptr, kRead, 0, stream.ReleaseAndGetAddressOf()),
              S_OK);
    if (!stream) return {};
    STATSTG stat{};
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    Bytes bytes(static_cast<size_t>(stat.cbSize.QuadPart) + 1);  // one more: nothing past the end
    ULONG read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
    // Trims to the count read: a 100-byte stream asks for 101 bytes and keeps 100, while a stream
    // that handed back bytes beyond its stated size would come back longer and fail the
    // comparison.
    bytes.resize(read);
    return bytes;
  }
  // Only the result code matters; any stream that was opened is released on return.
  static HRESULT OpenStreamResult(IStorage* storage, const char16_t* name) {
    ComPtr<IStream> stream;
    return storage->OpenStream(name, nullptr, kRead, 0, stream.ReleaseAndGetAddressOf());
  }

  // Reads the whole file raw, for header checks and for comparing the file before and after a
  // refused or uncommitted change.
  Bytes FileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Truncates first, so a shorter damaged image fully replaces the one before it.
  void WriteFile(const Bytes& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A new file of `sector_size` sectors holding `bytes` as the stream "Data", committed.
  void WriteDataStream(uint32_t sector_size, const Bytes& bytes) {
    ComPtr<IStorage> root;
    ASSERT_EQ(Create(kTransacted | STGM_CREATE, &root, sector_size), S_OK);
    PutStream(root.Get(), u"Data", bytes);
    // Without this Commit the transacted root would write nothing, as
    // TransactedRootWritesNothingWithoutCommit checks.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  }

  // dir_ is the per-test folder, path_ the storage file inside it in UTF-8 for the std file calls,
  // and name_ the same path in UTF-16 for the storage API.
  std::string dir_;
  std::string path_;
  std::u16string name_;
  std::string saved_drive_root_;
};

// Around the mini-stream cut-off, and past what one allocation-table sector maps at either
// sector size (at 512 bytes, past what the header's own index of those sectors holds).
constexpr size_t kStreamSizesToReopen[] = {0, 1, 4095, 4096, 4097, 520192, 2 << 20, 8 << 20};
// These two sector sizes are the ones the tests write with; RefusedArgumentsAndModes shows that
// 1024 is refused.
constexpr uint32_t kBothSectorSizes[] = {512, 4096};

// Debian's python3-olefile, a reader written apart from libgsf, when the set-up installed it.
constexpr char kOlefilePython[] = "/usr/bin/python3";
// std::system returns 0 only when the import succeeds, so a missing interpreter or module skips
// the comparison test instead of failing it.
bool OlefileAtHand() {
  const std::string probe = std::string(kOlefilePython) + " -c 'import olefile' 2>/dev/null";
  return std::system(probe.c_str()) == 0;
}

TEST_F(CompoundStorage, NestedStreamsCommitAndReopenAtBothSectorSizes) {
  // The sector shift is the base-2 log of the sector size, 2^9 = 512 and 2^12 = 4096, and each
  // size is paired with header major version 3 or 4.
  struct Case {
    uint32_t sector_size;
    uint8_t sector_shift;
    uint8_t major_version;
  } cases[] = {{512, 9, 3}, {4096, 12, 4}};
  const Bytes small = Pattern(100, 1);
  const Bytes large = Pattern(9000, 2);  // past the mini-stream cut-off of 4096 bytes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector_size);
    {
      ComPtr<IStorage> root;
      ASSERT_EQ(Create(kTransacted | STGM_CREATE, &root, c.sector_size), S_OK);
      PutStream(root.Get(), u"Top", small);
      ComPtr<IStorage> sub;
      ASSERT_EQ(root->CreateStorage(u"Sub", kWrite, 0, 0, sub.ReleaseAndGetAddressOf()), S_OK);
      PutStream(sub.Get(), u"Inner", large);
      ComPtr<IStorage> deeper;
      ASSERT_EQ(sub->CreateStorage(u"Deeper", kWrite, 0, 0, deeper.ReleaseAndGetAddressOf()),
                S_OK);
      // An empty stream at the third level checks that zero-length streams survive nesting.
      PutStream(deeper.Get(), u"Empty", {});
      ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    // The header is checked raw: offset 30 holds the sector shift and offset 26 the major version,
    // as the Case fields name them.
    const Bytes file = FileBytes();
    ASSERT_GE(file.size(), 512u);
    EXPECT_EQ(file[30], c.sector_shift);
    EXPECT_EQ(file[26], c.major_version);

    ComPtr<IStorage> root;
    ASSERT_EQ(Open(kRead, &root), S_OK);
    EXPECT_EQ(GetStream(root.Get(), u"TOP"), small);  // names ignore case
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"Sub", nullptr, kRead, nullptr, 0, sub.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(GetStream(sub.Get(), u"Inner"), large);
    ComPtr<IStorage> deeper;
    ASSERT_EQ(sub->OpenStorage(u"Deeper", nullptr, kRead, nullptr, 0,
                               deeper.ReleaseAndGetAddressOf()),
              S_OK);
    EXPECT_EQ(GetStream(deeper.Get(), u"Empty"), Bytes{});
    STATSTG stat{};
    ASSERT_EQ(sub->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // STATFLAG_DEFAULT makes Stat allocate the name with the task allocator, so it is freed with
    // CoTaskMemFree below.
    EXPECT_EQ(std::u16string(stat.pwcsName), u"Sub");
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    CoTaskMemFree(stat.pwcsName);
    // A stream is not a storage, nor the other way round.
    EXPECT_EQ(OpenStreamResult(root.Get(), u"Sub"), STG_E_FILENOTFOUND);
  }
}

TEST_F(CompoundStorage, StreamsOfEverySizeReopenWholeAtBothSectorSizes) {
  for (uint32_t sector_size : kBothSectorSizes) {
    for (size_t size : kStreamSizesToReopen) {
      SCOPED_TRACE(testing::Message() << sector_size << "-byte sectors, " << size << " bytes");
      const Bytes data = Pattern(size, 16);
      ASSERT_NO_FATAL_FAILURE(WriteDataStream(sector_size, data));
      // Files are a whole number of sectors long: with 4096-byte sectors, a 4097-byte stream still
      // leaves a file whose length is a multiple of 4096.
      EXPECT_EQ(FileBytes().size() % sector_size, 0u);
      ComPtr<IStorage> root;
      // EXPECT instead of ASSERT lets the remaining sizes run when one fails; WriteDataStream
      // recreates the file each round with STGM_CREATE.
      EXPECT_EQ(Open(kRead, &root), S_OK);
      if (root) {
        EXPECT_TRUE(GetStream(root.Get(), u"Data") == data);
      }
    }
  }
}

TEST_F(CompoundStorage, AnIndependentReaderReadsStreamsOfEverySize) {
  if (!OlefileAtHand()) GTEST_SKIP() << "python3-olefile is not installed";
  const std::string expected_path = dir_ + "/expected.bin";
  // The script exits with the truth of data != expected, so status 0 means olefile read exactly
  // the written bytes and status 1 means a mismatch; the file path and the expected-bytes path
  // arrive as sys.argv[1] and sys.argv[2].
  const std::string command = std::string(kOlefilePython) +
                              " -c 'import olefile, sys; "
                              "data = olefile.OleFileIO(sys.argv[1]).openstream(\"Data\").read(); "
                              "sys.exit(data != open(sys.argv[2], \"rb\").read())' " +
                              path_ + " " + expected_path;
  for (uint32_t sector_size : kBothSectorSizes) {
    for (size_t size : kStreamSizesToReopen) {
      SCOPED_TRACE(testing::Message() << sector_size << "-byte sectors, " << size << " bytes");
      const Bytes data = Pattern(size, 17);
      ASSERT_NO_FATAL_FAILURE(WriteDataStream(sector_size, data));
      // The temporary ofstream closes at the end of this statement, so the expected bytes are on
      // disk before the script runs.
      std::ofstream(expected_path, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()),
                 static_cast<std::streamsize>(data.size()));
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
  }
}

TEST_F(CompoundStorage, TransactedRootWritesNothingWithoutCommit) {
  {
    ComPtr<IStorage> root;
    // With no STGM_CREATE and no file yet, creation succeeds, but releasing the root without
    // Commit leaves no file at all.
    ASSERT_EQ(Create(kTransacted, &root), S_OK);
    PutStream(root.Get(), u"Lost", Pattern(10, 3));
  }
  EXPECT_FALSE(std::filesystem::exists(path_));

  {
    ComPtr<IStorage> root;
    ASSERT_EQ(Create(kTransacted, &root), S_OK);
    PutStream(root.Get(), u"Kept", Pattern(10, 4));
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  }
  const Bytes committed = FileBytes();
  {
    ComPtr<IStorage> root;
    // Reopened transacted: the new stream and the deletion live only in this root and vanish when
    // it is released.
    ASSERT_EQ(Open(kTransacted, &root), S_OK);
    PutStream(root.Get(), u"Lost", Pattern(10, 5));
    ASSERT_EQ(root->DestroyElement(u"Kept"), S_OK);
  }
  EXPECT_EQ(FileBytes(), committed);
}

TEST_F(CompoundStorage, RevertGoesBackToTheLastCommit) {
  ComPtr<IStorage> root;
  ASSERT_EQ(Create(kTransacted, &root), S_OK);
  PutStream(root.Get(), u"Kept", Pattern(10, 6));
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  PutStream(root.Get(), u"Dropped", Pattern(10, 7));
  ComPtr<IStream> open;
  // The stream stays open across Revert so that its handle can be checked afterwards.
  ASSERT_EQ(root->OpenStream(u"Kept", nullptr, kWrite, 0, open.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(open->Write("x", 1, nullptr), S_OK);

  ASSERT_EQ(root->Revert(), S_OK);
  EXPECT_EQ(OpenStreamResult(root.Get(), u"Dropped"), STG_E_FILENOTFOUND);
  EXPECT_EQ(GetStream(root.Get(), u"Kept"), Pattern(10, 6));
  // A handle opened before Revert is cut off and refuses further writes.
  EXPECT_EQ(open->Write("y", 1, nullptr), STG_E_REVERTED);
}

TEST_F(CompoundStorage, DirectRootWritesEachChangeWithoutCommit) {
  ComPtr<IStorage> root;
  ASSERT_EQ(Create(kWrite, &root), S_OK);
  ComPtr<IStorage> reader;
  ASSERT_EQ(Open(kRead, &reader), S_OK);  // the empty file exists at once

  PutStream(root.Get(), u"Written", Pattern(50, 8));  // released at the end of the call
  // Each Open releases the previous reader and reads the file afresh, so it sees what the direct
  // root has written so far.
  ASSERT_EQ(Open(kRead, &reader), S_OK);
  EXPECT_EQ(GetStream(reader.Get(), u"Written"), Pattern(50, 8));

  ASSERT_EQ(root->DestroyElement(u"Written"), S_OK);
  ASSERT_EQ(Open(kRead, &reader), S_OK);
  EXPECT_EQ(OpenStreamResult(reader.Get(), u"Written"), STG_E_FILENOTFOUND);

  // A stream still open when the root goes is written by the root's last release.
  ComPtr<IStream> late;
  ASSERT_EQ(root->CreateStream(u"Late", kWrite, 0, 0, late.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(late->Write("abc", 3, nullptr), S_OK);
  root.Reset();
  // After the root's last release, the open stream is cut off, yet the three bytes written before
  // still reach the file.
  EXPECT_EQ(late->Write("d", 1, nullptr), STG_E_REVERTED);
  late.Reset();
  ASSERT_EQ(Open(kRead, &reader), S_OK);
  EXPECT_EQ(GetStream(reader.Get(), u"Late"), (Bytes{'a', 'b', 'c'}));
}

TEST_F(CompoundStorage, OfTwoRootsOnOneFileTheLaterWriterFails) {
  {
    ComPtr<IStorage> root;
    ASSERT_EQ(Create(kWrite, &root), S_OK);
    PutStream(root.Get(), u"Base", Pattern(20, 9));
  }
  ComPtr<IStorage> first;
  ComPtr<IStorage> second;
  // Both transacted roots open the same file while neither holds changes; the conflict shows only
  // at commit.
  ASSERT_EQ(Open(kTransacted, &first), S_OK);
  ASSERT_EQ(Open(kTransacted, &second), S_OK);
  PutStream(first.Get(), u"First", Pattern(20, 10));
  PutStream(second.Get(), u"Second", Pattern(20, 11));
  ASSERT_EQ(first->Commit(STGC_DEFAULT), S_OK);
  const Bytes after_first = FileBytes();
  // second was opened before first's commit, so its commit is refused and the file keeps first's
  // bytes.
  EXPECT_EQ(second->Commit(STGC_DEFAULT), STG_E_NOTCURRENT);
  EXPECT_EQ(FileBytes(), after_first);

  // A direct root refuses the change itself and keeps its tree as it was.
  ComPtr<IStorage> direct;
  ASSERT_EQ(Open(kWrite, &direct), S_OK);
  ASSERT_EQ(first->Commit(STGC_DEFAULT), S_OK);  // nothing changed: nothing written
  // This commit changes the file after direct was opened, so direct's view is no longer current.
  PutStream(first.Get(), u"Again", Pattern(5, 12));
  ASSERT_EQ(first->Commit(STGC_DEFAULT), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(direct->CreateStream(u"Direct", kWrite, 0, 0, stream.ReleaseAndGetAddressOf()),
            STG_E_NOTCURRENT);
  // The refused create left no entry behind in direct's tree.
  EXPECT_EQ(OpenStreamResult(direct.Get(), u"Direct"), STG_E_FILENOTFOUND);
  direct.Reset();
  // Releasing second, which still holds its uncommitted Second, writes nothing either, as the
  // reader below checks.
  second.Reset();

  ComPtr<IStorage> reader;
  ASSERT_EQ(Open(kRead, &reader), S_OK);
  EXPECT_EQ(GetStream(reader.Get(), u"First"), Pattern(20, 10));
  EXPECT_EQ(GetStream(reader.Get(), u"Again"), Pattern(5, 12));
  EXPECT_EQ(OpenStreamResult(reader.Get(), u"Second"), STG_E_FILENOTFOUND);
}

TEST_F(CompoundStorage, ForeignMissingAndDamagedFiles) {
  Bytes good;
  {
    ComPtr<IStorage> root;
    ASSERT_EQ(Create(kWrite, &root), S_OK);
    // At 6000 bytes BigOne lies past the 4096-byte mini-stream cut-off and Tiny below it, so the
    // file holds both kinds of sector chain.
    PutStream(root.Get(), u"BigOne", Pattern(6000, 13));
    PutStream(root.Get(), u"Tiny", {1});
  }
  good = FileBytes();

  // Sets a 32-bit field of a directory entry, found by its UTF-16 name: the start sector lies
  // 116 bytes from the name, the size 120.
  auto with_field = [](Bytes bytes, const std::u16string& name, size_t offset, uint32_t value) {
    const auto* name_bytes = reinterpret_cast<const uint8_t*>(name.data());
    auto entry = std::search(bytes.begin(), bytes.end(), name_bytes, name_bytes + name.size() * 2);
    EXPECT_NE(entry, bytes.end());
    const size_t at = static_cast<size_t>(entry - bytes.begin()) + offset;
    // Writes low byte first; bytes was taken by value, so good itself stays unchanged for the
    // other cases.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
  };
  auto field = [&](const std::u16string& name, size_t offset) {
    const auto* name_bytes = reinterpret_cast<const uint8_t*>(name.data());
    auto entry = std::search(good.begin(), good.end(), name_bytes, name_bytes + name.size() * 2);
    const size_t at = static_cast<size_t>(entry - good.begin()) + offset;
    // Reads the same little-endian field back from the undamaged good image.
    return uint32_t{good[at]} | uint32_t{good[at + 1]} << 8 | uint32_t{good[at + 2]} << 16 |
           uint32_t{good[at + 3]} << 24;
  };
  // A size one past the file length cannot fit in the file, whatever chain the entry points to.
  const Bytes oversized = with_field(good, u"BigOne", 120, static_cast<uint32_t>(good.size()) + 1);
  // Two entries sharing one chain of sectors: each reads, together they claim more than the file.
  ASSERT_LT(good.size(), 12000u);
  // Tiny gets BigOne's start sector and a size of 6000, which puts it past the cut-off so its
  // start is read as a regular sector; two 6000-byte streams on one chain claim 12000 bytes, more
  // than the file, which the assert above ensures.
  const Bytes together =
      with_field(with_field(good, u"Tiny", 116, field(u"BigOne", 116)), u"Tiny", 120, 6000);

  Bytes other_shift = good;
  // A shift of 10 would mean 1024-byte sectors, which the reader refuses as corrupt.
  other_shift[30] = 10;

  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, STG_E_FILEALREADYEXISTS},
      {"empty", {}, STG_E_FILEALREADYEXISTS},
      {"signature only", Bytes(good.begin(), good.begin() + 8), STG_E_DOCFILECORRUPT},
      {"cut short", Bytes(good.begin(), good.begin() + 1024), STG_E_DOCFILECORRUPT},
      {"stream larger than the file", oversized, STG_E_DOCFILECORRUPT},
      {"streams together larger than the file", together, STG_E_DOCFILECORRUPT},
      {"sector shift 10", other_shift, STG_E_DOCFILECORRUPT},
  };
  std::string trace;
  {
    // The sink collects trace output while the damaged files are opened; its scope ends before the
    // trace is searched.
    ScopedTraceSink sink([&](std::string_view text) { trace += text; });
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      WriteFile(c.bytes);
      ComPtr<IStorage> root;
      EXPECT_EQ(Open(kRead, &root), c.expected);
      // A failed open must leave the out-pointer empty.
      EXPECT_FALSE(root);
    }
  }
  // libgsf's own complaint about the oversized entry reaches the trace.
  EXPECT_NE(trace.find("libgsf:msole: "), std::string::npos) << trace;

  ComPtr<IStorage> root;
  // The last damaged image is still on disk, so creating without STGM_CREATE fails.
  EXPECT_EQ(Create(kWrite, &root), STG_E_FILEALREADYEXISTS);  // no STGM_CREATE
  std::filesystem::remove(path_);
  EXPECT_EQ(Open(kRead, &root), STG_E_FILENOTFOUND);
  // A missing parent folder gives a different code from a missing file.
  const std::u16string in_missing_folder = Utf8ToUtf16(dir_ + "/none/file.stg");
  EXPECT_EQ(StgOpenStorage(in_missing_folder.c_str(), nullptr, kRead, nullptr, 0,
                           root.ReleaseAndGetAddressOf()),
            STG_E_PATHNOTFOUND);
}

TEST_F(CompoundStorage, DrivePathsLandBelowTheDriveRoot) {
  const char16_t* const created_name = u"C:\\Data\\mapped.stg";
  // What an unmapped name would leave in the current folder, its lock file beside it.
  const std::string literal = Utf16ToUtf8(created_name);
  // Reports whether the unmapped name was created literally in the current folder, and removes it
  // and its lock file so no stray files remain.
  const auto made_literally = [&] {
    const bool made = std::filesystem::exists(literal);
    std::filesystem::remove(literal);
    std::filesystem::remove(literal + ".lock");
    return made;
  };
  // With the drive root set to dir_, C:\Data maps to dir_/c/Data, so that folder must exist before
  // the create.
  std::filesystem::create_directories(dir_ + "/c/Data");
  ComPtr<IStorage> root;

  // An empty drive root maps nothing, so a drive-letter name is refused instead of being used as a
  // relative file name.
  SetDriveRoot("");
  EXPECT_EQ(StgCreateStorageEx(created_name, kWrite, STGFMT_DOCFILE, 0, nullptr, nullptr,
                               IID_IStorage, root.ReleaseAndGetVoidAddress()),
            STG_E_PATHNOTFOUND);
  EXPECT_FALSE(root);
  root.Reset();
  EXPECT_FALSE(made_literally());

  SetDriveRoot(dir_);
  ASSERT_EQ(StgCreateStorageEx(created_name, kWrite, STGFMT_DOCFILE, 0, nullptr, nullptr,
                               IID_IStorage, root.ReleaseAndGetVoidAddress()),
            S_OK);
  PutStream(root.Get(), u"Mapped", Pattern(10, 18));
  root.Reset();
  EXPECT_FALSE(made_literally());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + "/c/Data/mapped.stg"));

  // A lower-case drive letter, forward slashes and a .. step still resolve to the same file.
  ASSERT_EQ(StgOpenStorage(u"c:/data/../Data/mapped.stg", nullptr, kRead, nullptr, 0,
                           root.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(GetStream(root.Get(), u"Mapped"), Pattern(10, 18));

  SetDriveRoot("");
  EXPECT_EQ(StgOpenStorageEx(u"c:\\Data\\mapped.stg", kRead, STGFMT_DOCFILE, 0, nullptr,
                             nullptr, IID_IStorage, root.ReleaseAndGetVoidAddress()),
            STG_E_PATHNOTFOUND);
}

TEST_F(CompoundStorage, NamesEqualIgnoringCaseAreDamage) {
  CompoundElement tree;
  tree.is_storage = true;
  for (const char16_t* name : {u"Twin", u"TWIN"}) {
    auto child = std::make_shared<CompoundElement>();
    child->name = name;
    tree.children.push_back(child);
  }
  Bytes bytes;
  ASSERT_EQ(WriteCompoundFile(tree, 512, &bytes), S_OK);
  std::shared_ptr<CompoundElement> read;
  uint32_t sector_size = 0;
  // Writing succeeded, so the refusal comes only from ReadCompoundFile when it meets the two
  // names.
  EXPECT_EQ(ReadCompoundFile(bytes, &read, &sector_size), STG_E_DOCFILECORRUPT);
}

TEST_F(CompoundStorage, RefusedArgumentsAndModes) {
  ComPtr<IStorage> root;
  ASSERT_EQ(Create(kWrite, &root), S_OK);
  ComPtr<IStream> stream;
  ComPtr<IStorage> storage;
  // Even an exclusion list that names nothing is refused.
  LPOLESTR exclude[] = {nullptr};
  // A sector size other than 512 or 4096.
  STGOPTIONS odd_sector{1, 0, 1024, nullptr};
  void* object = nullptr;

  EXPECT_EQ(StgOpenStorage(name_.c_str(), nullptr, kRead, exclude, 0,
                           storage.ReleaseAndGetAddressOf()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(root->OpenStorage(u"Sub", nullptr, kRead, exclude, 0, storage.ReleaseAndGetAddressOf()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(StgOpenStorageEx(name_.c_str(), kRead, STGFMT_DOCFILE, 0, &odd_sector, nullptr,
                             IID_IStorage, &object),
            STG_E_INVALIDPARAMETER);
  // A format other than STGFMT_DOCFILE is refused.
  EXPECT_EQ(StgOpenStorageEx(name_.c_str(), kRead, 1, 0, nullptr, nullptr, IID_IStorage, &object),
            STG_E_INVALIDPARAMETER);
  // The refused calls left the out-pointer at null.
  EXPECT_EQ(object, nullptr);

  struct Case {
    const char16_t* name;
    DWORD mode;
    HRESULT expected;
  } cases[] = {
      {u"", kWrite, STG_E_INVALIDNAME},
      {u"a/b", kWrite, STG_E_INVALIDNAME},
      {u"abcdefghijklmnopqrstuvwxyz789012", kWrite, STG_E_INVALIDNAME},  // 32 units
      {u"Shared", STGM_READWRITE | STGM_SHARE_DENY_NONE, STG_E_INVALIDFLAG},
      {u"ReadOnly", kRead, STG_E_INVALIDFLAG},
  };
  // A name must be non-empty and free of '/', and a 32-unit name is refused; a new stream must be
  // opened exclusive and writable.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.name));
    EXPECT_EQ(root->CreateStream(c.name, c.mode, 0, 0, stream.ReleaseAndGetAddressOf()),
              c.expected);
  }

  PutStream(root.Get(), u"Once", {});
  ASSERT_EQ(root->OpenStream(u"Once", nullptr, kRead, 0, stream.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(OpenStreamResult(root.Get(), u"Once"), STG_E_ACCESSDENIED);  // already open
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);          // opened to read
  // Without STGM_CREATE an existing name is not replaced.
  EXPECT_EQ(root->CreateStream(u"Once", kWrite, 0, 0, stream.ReleaseAndGetAddressOf()),
            STG_E_FILEALREADYEXISTS);
  // Renaming is not supported.
  EXPECT_EQ(root->RenameElement(u"Once", u"Twice"), STG_E_UNIMPLEMENTEDFUNCTION);

  ComPtr<IStorage> reader;
  // The direct root still holds the file for writing, yet a read-only root opens beside it; that
  // root refuses both the create and the destroy.
  ASSERT_EQ(Open(kRead, &reader), S_OK);
  EXPECT_EQ(reader->CreateStream(u"New", kWrite, 0, 0, stream.ReleaseAndGetAddressOf()),
            STG_E_ACCESSDENIED);
  EXPECT_EQ(reader->DestroyElement(u"Once"), STG_E_ACCESSDENIED);
}

TEST_F(CompoundStorage, APriorityStorageReopensItsFile) {
  {
    ComPtr<IStorage> root;
    ASSERT_EQ(Create(kWrite, &root), S_OK);
    PutStream(root.Get(), u"Data", Pattern(30, 14));
  }
  ComPtr<IStorage> priority;
  // A priority storage can be opened read-only, as here; the last check shows read-write priority
  // is refused.
  ASSERT_EQ(Open(STGM_READ | STGM_PRIORITY, &priority), S_OK);
  ComPtr<IStorage> root;
  // The call takes over the priority storage's reference; the name is not used.
  ASSERT_EQ(StgOpenStorage(nullptr, priority.Detach(), kTransacted, nullptr, 0,
                           root.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(GetStream(root.Get(), u"Data"), Pattern(30, 14));
  PutStream(root.Get(), u"More", Pattern(3, 15));
  EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);

  EXPECT_EQ(Open(STGM_READWRITE | STGM_PRIORITY, &priority), STG_E_INVALIDFLAG);
}

}  // namespace
