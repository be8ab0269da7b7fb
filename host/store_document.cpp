/*
 * Implements the store document and the mode and name checks for its callers. Create fills the
 * document from the streams the store read and keeps them as the revert point. OpenStream and
 * CreateStream hand out DocumentStream objects over shared in-memory stream data. Commit copies
 * every stream to ProjectStore::CommitDocument against base_version_, then takes the returned
 * version and the copy as the new revert point. Load flags the old data as reverted before
 * replacing it, and stream names match case-insensitively through FoldStoreName.
 */
#include "host/store_document.h"

#include <new>

#include "host/store_test_hooks.h"
#include "platform/automation/utf.h"

namespace {

// The low two bits select STGM_READ (0), STGM_WRITE (1) or STGM_READWRITE (2); the value 3 is no
// access mode, and CheckAccess refuses it.
constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;

HRESULT CheckAccess(DWORD mode) {
  return (mode & kAccessMask) == kAccessMask ? STG_E_INVALIDFLAG : S_OK;
}

}  // namespace

// Unknown bits are refused first, then access, then transaction, then sharing. For example,
// STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_DENY_NONE passes, while the same mode with
// STGM_CREATE fails the first check unless `create`.
HRESULT CheckDocumentMode(DWORD mode, bool create) {
  const DWORD allowed = kAccessMask | kShareMask | STGM_TRANSACTED | (create ? STGM_CREATE : 0);
  if ((mode & ~allowed) != 0) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckAccess(mode); FAILED(hr)) return hr;
  if ((mode & STGM_TRANSACTED) == 0) return STG_E_INVALIDFLAG;
  if ((mode & kShareMask) != STGM_SHARE_DENY_NONE) return STG_E_INVALIDFLAG;
  // A document created read-only would fail Writable, so Commit could never store it.
  if (create && (mode & kAccessMask) == STGM_READ) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT CheckStreamMode(DWORD mode, bool create) {
  const DWORD allowed = kAccessMask | kShareMask | (create ? STGM_CREATE : 0);
  if ((mode & ~allowed) != 0) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckAccess(mode); FAILED(hr)) return hr;
  if ((mode & kShareMask) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  if (create && (mode & kAccessMask) == STGM_READ) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT StoreNameFromBstr(BSTR text, bool may_be_empty, std::string* name) {
  std::optional<std::string> converted =
      Utf16ToUtf8Strict(std::u16string_view(text ? text : u"", SysStringLen(text)));
  if (!converted) return STG_E_INVALIDNAME;
  if (converted->empty() && !may_be_empty) return STG_E_INVALIDNAME;
  // The limit counts UTF-8 bytes after conversion, so names with multibyte characters reach it in
  // fewer characters.
  if (converted->size() > kMaxStoreNameBytes) return STG_E_INVALIDNAME;
  // Names are SQL text: an embedded NUL would be cut off by every comparison.
  if (converted->find('\0') != std::string::npos) return STG_E_INVALIDNAME;
  *name = std::move(*converted);
  return S_OK;
}

HRESULT StoreDocument::Create(std::shared_ptr<ProjectStore> store, std::string folder,
                              std::string name, DWORD mode, int64_t base_version,
                              std::vector<StoredStream> streams, IGdxStorageDocument** document) {
  *document = nullptr;
  StartStreamWriteCountForTests();
  ComPtr<StoreDocument> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  try {
    created->store_ = std::move(store);
    created->folder_ = std::move(folder);
    created->name_ = std::move(name);
    created->mode_ = mode;
    created->base_version_ = base_version;
    // Load copies from `streams`, so the move into committed_ must come after it.
    created->Load(streams);
    created->committed_ = std::move(streams);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  *document = created.Detach();
  return S_OK;
}

void StoreDocument::Load(const std::vector<StoredStream>& streams) {
  // Streams still open keep their data alive through the shared pointer; the flag marks that data
  // as no longer part of the document.
  for (auto& data : streams_) data->reverted = true;
  streams_.clear();
  for (const StoredStream& stream : streams) {
    auto data = std::make_shared<DocumentStreamData>();
    data->name = stream.name;
    data->bytes = stream.data;
    streams_.push_back(std::move(data));
  }
}

std::shared_ptr<DocumentStreamData> StoreDocument::Find(const std::string& name) const {
  const std::string key = FoldStoreName(name);
  for (const auto& data : streams_) {
    // Linear search that compares folded names; the first match wins.
    if (FoldStoreName(data->name) == key) return data;
  }
  return nullptr;
}

HRESULT StoreDocument::OpenStream(BSTR name, DWORD mode, IStream** stream) {
  if (stream == nullptr) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::string stream_name;
  if (HRESULT hr = StoreNameFromBstr(name, false, &stream_name); FAILED(hr)) return hr;
  if (HRESULT hr = CheckStreamMode(mode, false); FAILED(hr)) return hr;
  if ((mode & kAccessMask) != STGM_READ && !Writable()) return STG_E_ACCESSDENIED;
  std::shared_ptr<DocumentStreamData> data = Find(stream_name);
  if (!data) return STG_E_FILENOTFOUND;
  // A stream that is still open cannot be opened a second time.
  if (data->open_objects > 0) return STG_E_ACCESSDENIED;
  return DocumentStream::Create(std::move(data), mode, stream);
}

HRESULT StoreDocument::CreateStream(BSTR name, DWORD mode, IStream** stream) {
  if (stream == nullptr) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::string stream_name;
  if (HRESULT hr = StoreNameFromBstr(name, false, &stream_name); FAILED(hr)) return hr;
  if (HRESULT hr = CheckStreamMode(mode, true); FAILED(hr)) return hr;
  if (!Writable()) return STG_E_ACCESSDENIED;
  std::shared_ptr<DocumentStreamData> data = Find(stream_name);
  if (data) {
    if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
    if (data->open_objects > 0) return STG_E_ACCESSDENIED;
    // With STGM_CREATE, an existing stream is emptied in place and keeps its position in streams_.
    data->bytes.clear();
  } else {
    try {
      data = std::make_shared<DocumentStreamData>();
      data->name = std::move(stream_name);
      streams_.push_back(data);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
  }
  return DocumentStream::Create(std::move(data), mode, stream);
}

HRESULT StoreDocument::Commit(DWORD flags) {
  // Every commit here is only-if-current and reaches the disk; the flags that ask for less
  // (overwrite, commit to the disk cache only) are accepted and change nothing.
  constexpr DWORD kCommitToDiskCache = 0x4;
  if ((flags & ~(STGC_OVERWRITE | STGC_ONLYIFCURRENT | kCommitToDiskCache)) != 0) {
    return STG_E_INVALIDFLAG;
  }
  if (!Writable()) return STG_E_ACCESSDENIED;
  std::vector<StoredStream> streams;
  try {
    // A copy, so that committed_ changes only after the store has accepted the commit.
    for (const auto& data : streams_) streams.push_back({data->name, data->bytes});
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  int64_t version = 0;
  if (HRESULT hr = store_->CommitDocument(folder_, name_, base_version_, streams, &version);
      FAILED(hr)) {
    return hr;
  }
  // Later commits replace the version just written.
  base_version_ = version;
  committed_ = std::move(streams);
  return S_OK;
}

HRESULT StoreDocument::Revert() {
  try {
    // Edits made since the last commit are dropped, and any streams still open over them are
    // flagged as reverted.
    Load(committed_);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}
