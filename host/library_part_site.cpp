/*
 * Moves one library part's group data between the part and the store: CheckPartData screens an
 * offer, SetPartData checks the caller's global block and CommitPartData writes it as the item's
 * stream, and ReadPartData reads it back. The last offer's fate lands in data_outcome_ and
 * data_result_. The same object numbers and keeps the part's child items.
 */
#include "host/library_part_site.h"

#include <cstring>
#include <new>

#include "platform/automation/utf.h"
#include "util/coding.h"

namespace {

constexpr DWORD kDocumentRead = STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_NONE;
constexpr DWORD kDocumentWrite = STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_DENY_NONE;
constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A block holds a version and a count, then count group GUIDs.
constexpr size_t kHeaderSize = 8;
// Kept 64-bit so that header plus 16 times a 32-bit count cannot overflow; a count of 3 needs 8 +
// 48 = 56 bytes.
constexpr uint64_t kGuidSize = 16;

// Version 1 and a zero count: the block of an empty list.
std::vector<uint8_t> EmptyListBlock() {
  std::vector<uint8_t> block(kHeaderSize, 0);
  EncodeFixed32(block.data(), 1);
  return block;
}

HRESULT ReadWholeStream(IStream* stream, std::vector<uint8_t>* bytes) {
  bytes->clear();
  uint8_t chunk[4096];
  for (;;) {
    ULONG got = 0;
    if (HRESULT hr = stream->Read(chunk, sizeof chunk, &got); FAILED(hr)) return hr;
    // Reading ends at the first short chunk, empty ones included; the min keeps the copy inside
    // the buffer.
    bytes->insert(bytes->end(), chunk, chunk + std::min<ULONG>(got, sizeof chunk));
    if (got < sizeof chunk) return S_OK;
  }
}

}  // namespace

// GHND gives zero-filled memory; an empty vector still gets a block, which is never locked.
HRESULT GlobalFromBytes(const std::vector<uint8_t>& bytes, HGLOBAL* block) {
  *block = GlobalAlloc(GHND, bytes.size());
  if (*block == nullptr) return E_OUTOFMEMORY;
  if (!bytes.empty()) {
    void* data = GlobalLock(*block);
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(*block);
  }
  return S_OK;
}

HRESULT LibraryPartSite::Create(IGdxStorage* storage, const LibraryPart& part,
                                ComPtr<LibraryPartSite>* site) {
  if (storage == nullptr || site == nullptr) return E_POINTER;
  ComPtr<LibraryPartSite> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  created->storage_ = ComPtr<IGdxStorage>(storage);
  try {
    created->part_ = part;
    created->folder_ = Bstr(kLibraryPartFolder);
    created->item_ = Bstr(LibraryPartItemName(part.library));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *site = std::move(created);
  return S_OK;
}

HRESULT LibraryPartSite::OpenItemDocument(DWORD mode, IGdxStorageDocument** document) {
  return storage_->OpenDocument(folder_.Get(), item_.Get(), mode, kGdxOpenRead, document);
}

HRESULT LibraryPartSite::ReadPartData(std::vector<uint8_t>* block) {
  try {
    ComPtr<IGdxStorageDocument> document;
    HRESULT hr = OpenItemDocument(kDocumentRead, document.GetAddressOf());
    ComPtr<IStream> stream;
    if (SUCCEEDED(hr)) {
      hr = document->OpenStream(Bstr(kPartGroupsStream).Get(), kStreamRead,
                                stream.GetAddressOf());
    }
    // A missing item or a missing stream means the part never published, so an empty list comes
    // back rather than an error.
    if (hr == GDX_E_ITEMNOTFOUND || hr == STG_E_FILENOTFOUND) {
      *block = EmptyListBlock();
      return S_OK;
    }
    if (FAILED(hr)) return hr;
    return ReadWholeStream(stream.Get(), block);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT LibraryPartSite::HeldHere() {
  try {
    ComPtr<IGdxStorageItem> item;
    if (FAILED(storage_->GetItem(folder_.Get(), item_.Get(), item.GetAddressOf()))) {
      return S_FALSE;
    }
    // Starts as not checked out so a failed state query also yields S_FALSE, as does a missing
    // item.
    LONG state = kGdxNotCheckedOut;
    return SUCCEEDED(item->GetCheckOutState(&state)) && state == kGdxCheckedOutByMe ? S_OK
                                                                                    : S_FALSE;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// The first two GUIDs are ignored, and a wrong part or format is refused without asking the store.
// Any answer but S_OK, errors included, is recorded as refused.
HRESULT LibraryPartSite::CheckPartData(GUID, GUID, GUID part, GUID format) {
  const HRESULT hr =
      format == PartDataFormat && part == part_.part ? HeldHere() : S_FALSE;
  if (hr != S_OK) {
    data_outcome_ = DataOutcome::kRefused;
    data_result_ = hr;
  }
  return hr;
}

HRESULT LibraryPartSite::SetPartData(GUID part, PartDataDescriptor* descriptor) {
  HRESULT hr = S_OK;
  std::vector<uint8_t> block;
  if (descriptor == nullptr) {
    hr = E_POINTER;
  } else if (part != part_.part || descriptor->format != PartDataFormat) {
    hr = E_INVALIDARG;
  } else if (hr = HeldHere(); hr == S_FALSE) {
    hr = STG_E_ACCESSDENIED;
  }
  if (SUCCEEDED(hr)) {
    // The block is the caller's: copied while it is locked, checked against its own size.
    const auto* data = static_cast<const uint8_t*>(GlobalLock(descriptor->data));
    const size_t size = GlobalSize(descriptor->data);
    // The block must hold the header and all count GUIDs, and only that much is copied: with count
    // 2, 8 + 32 = 40 bytes are kept even from a 48-byte block.
    if (data == nullptr || size < kHeaderSize ||
        kHeaderSize + kGuidSize * DecodeFixed32(data + 4) > size) {
      hr = E_INVALIDARG;
    } else {
      try {
        block.assign(data, data + kHeaderSize + kGuidSize * DecodeFixed32(data + 4));
      } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
      }
    }
    if (data != nullptr) GlobalUnlock(descriptor->data);
  }
  if (SUCCEEDED(hr)) hr = CommitPartData(block);
  // Every end, a null descriptor or wrong GUID included, is recorded as failed with its result,
  // unlike CheckPartData's refusals.
  data_outcome_ = SUCCEEDED(hr) ? DataOutcome::kCommitted : DataOutcome::kFailed;
  data_result_ = hr;
  return hr;
}

HRESULT LibraryPartSite::CommitPartData(const std::vector<uint8_t>& block) {
  try {
    ComPtr<IGdxStorageDocument> document;
    // Other streams of the item stay; an item without a document gets its first one.
    HRESULT hr = OpenItemDocument(kDocumentWrite, document.GetAddressOf());
    // Only a missing document leads to creating one; other failures return.
    if (hr == STG_E_FILENOTFOUND) {
      hr = storage_->CreateDocument(folder_.Get(), item_.Get(), kDocumentWrite | STGM_CREATE,
                                    document.ReleaseAndGetAddressOf());
    }
    if (FAILED(hr)) return hr;
    ComPtr<IStream> stream;
    if (hr = document->CreateStream(Bstr(kPartGroupsStream).Get(), kStreamCreate,
                                    stream.GetAddressOf());
        FAILED(hr)) {
      return hr;
    }
    ULONG written = 0;
    if (hr = stream->Write(block.data(), static_cast<ULONG>(block.size()), &written); FAILED(hr)) {
      return hr;
    }
    if (written != block.size()) return STG_E_MEDIUMFULL;
    // The stream is released before the document's transaction is committed.
    stream.Reset();
    return document->Commit(0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT LibraryPartSite::AddItem(LONG, IUnknown* item, GUID**) {
  if (item == nullptr) return E_POINTER;
  ComPtr<IZARPartNode> node;
  if (HRESULT hr = ComQuery(item, &node); FAILED(hr)) return hr;
  try {
    // The item is stored before it is numbered, so a failed push uses up no id; ids start at 1,
    // rise with each add and never return after removal.
    items_.push_back({next_node_id_, ComPtr<IUnknown>(item)});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  node->SetNodeId(next_node_id_++);
  return S_OK;
}

HRESULT LibraryPartSite::RemoveItem(LONG node_id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->node_id == node_id) {
      items_.erase(it);
      return S_OK;
    }
  }
  return E_INVALIDARG;
}
