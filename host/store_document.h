// A document of the project store as IGdxStorageDocument: its streams are held in memory from
// the open on, and Commit writes all of them in one transaction. Releasing a document without
// Commit discards what was written, so the store always holds a whole committed document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/store_project.h"
#include "host/store_stream.h"
#include "hostapi/gdx_storage.h"
#include "platform/com/com_object.h"

class StoreDocument final : public ComObject<StoreDocument, IGdxStorageDocument> {
 public:
  // `streams` is the committed document that the store read (empty for a new document);
  // `base_version` is the version that Commit will replace.
  static HRESULT Create(std::shared_ptr<ProjectStore> store, std::string folder, std::string name,
                        DWORD mode, int64_t base_version, std::vector<StoredStream> streams,
                        IGdxStorageDocument** document);

  HRESULT OpenStream(BSTR name, DWORD mode, IStream** stream) override;
  HRESULT CreateStream(BSTR name, DWORD mode, IStream** stream) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;

 private:
  bool Writable() const { return (mode_ & 0x3) != STGM_READ; }
  std::shared_ptr<DocumentStreamData> Find(const std::string& name) const;
  void Load(const std::vector<StoredStream>& streams);

  std::shared_ptr<ProjectStore> store_;
  std::string folder_;
  std::string name_;
  DWORD mode_ = 0;
  int64_t base_version_ = 0;
  std::vector<std::shared_ptr<DocumentStreamData>> streams_;  // in the order they are written
  std::vector<StoredStream> committed_;                       // what Revert goes back to
};

// Checks a document or stream mode against what the store supports. Documents are transacted
// and share-deny-none (source control, not file sharing, keeps other users out); streams are
// share-exclusive. STGM_CREATE only where `create`.
HRESULT CheckDocumentMode(DWORD mode, bool create);
HRESULT CheckStreamMode(DWORD mode, bool create);

// A store name from the caller: UTF-16 that converts strictly, not empty, at most
// kMaxStoreNameBytes of UTF-8.
HRESULT StoreNameFromBstr(BSTR text, bool may_be_empty, std::string* name);
