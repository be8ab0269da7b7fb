// A stream of a store document: the bytes live in memory while the document is open and reach
// the store file only when the document commits. Streams are opened share-exclusive, so one
// stream object (and its clones) at a time works on a stream's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/storage/stream.h"

struct DocumentStreamData {
  std::string name;
  std::vector<uint8_t> bytes;
  int open_objects = 0;
  bool reverted = false;  // the document was reverted: this data is no longer part of it
};

class DocumentStream final
    : public ComObject<DocumentStream, IStream, Also<IStream, ISequentialStream>> {
 public:
  static HRESULT Create(std::shared_ptr<DocumentStreamData> data, DWORD mode, IStream** stream);

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override;
  HRESULT SetSize(ULARGE_INTEGER new_size) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** copy) override;

  void FinalRelease();

 private:
  HRESULT Resize(uint64_t size);

  std::shared_ptr<DocumentStreamData> data_;
  DWORD mode_ = 0;
  uint64_t position_ = 0;
};

// The longest folder, item or stream name the store takes, in UTF-8 bytes.
inline constexpr size_t kMaxStoreNameBytes = 1024;

// The largest value SQLite keeps in one row (SQLITE_LIMIT_LENGTH, 1,000,000,000 unless SQLite
// is built otherwise); the store refuses to open with a SQLite that keeps less.
inline constexpr uint64_t kStoreRowLimit = 1'000'000'000;

// The largest stream the store keeps, the one limit that every writer checks before it starts.
// A stream is one row of the streams table together with its item id, position and name (at
// most kMaxStoreNameBytes) and the record's header, all well inside the 64 KiB kept free here.
inline constexpr uint64_t kMaxDocumentStreamSize = kStoreRowLimit - 65'536;
