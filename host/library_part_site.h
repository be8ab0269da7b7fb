// The host's side of one library part shown in its part tree. One object is both the part's
// site, which takes the part's group data back and commits it into the part's item, and the
// part's container, which keeps the items the part shows below itself. The data is accepted
// only in the part's own format, for this part, while the item is checked out here: the store
// keeps data only for that holder.
#pragma once

#include <cstdint>
#include <vector>

#include "host/library_parts.h"
#include "hostapi/gdx_storage.h"
#include "hostapi/library_parts.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

class LibraryPartSite final : public ComObject<LibraryPartSite, IZARPartSite, IZARPartContainer> {
 public:
  static HRESULT Create(IGdxStorage* storage, const LibraryPart& part,
                        ComPtr<LibraryPartSite>* site);

  struct Item {
    LONG node_id;
    ComPtr<IUnknown> object;
  };
  // In the order added.
  const std::vector<Item>& items() const { return items_; }
  // Lets go of every item: an item holds its part, which holds this site.
  void ReleaseItems() { items_.clear(); }

  // What became of the last data the part offered.
  enum class DataOutcome { kNone, kRefused, kCommitted, kFailed };
  DataOutcome data_outcome() const { return data_outcome_; }
  HRESULT data_result() const { return data_result_; }

  // The part's committed data; a part that never published has the block of an empty list.
  HRESULT ReadPartData(std::vector<uint8_t>* block);
  // S_OK while the current user holds the part's item on this machine; S_FALSE otherwise.
  HRESULT HeldHere();

  // IZARPartSite
  HRESULT SiteOperation3() override { return E_NOTIMPL; }
  HRESULT SiteOperation4() override { return E_NOTIMPL; }
  HRESULT SiteOperation5() override { return E_NOTIMPL; }
  HRESULT SetPartData(GUID part, PartDataDescriptor* descriptor) override;
  HRESULT SiteOperation7() override { return E_NOTIMPL; }
  HRESULT SiteOperation8() override { return E_NOTIMPL; }
  HRESULT SiteOperation9() override { return E_NOTIMPL; }
  HRESULT CheckPartData(GUID, GUID, GUID part, GUID format) override;

  // IZARPartContainer
  HRESULT AddItem(LONG part_id, IUnknown* item, GUID** group) override;
  HRESULT RemoveItem(LONG node_id) override;
  HRESULT Refresh(LONG, LONG) override { return S_OK; }

 private:
  HRESULT CommitPartData(const std::vector<uint8_t>& block);
  // The item's committed document, opened without taking the check-out.
  HRESULT OpenItemDocument(DWORD mode, IGdxStorageDocument** document);

  ComPtr<IGdxStorage> storage_;
  LibraryPart part_;
  Bstr folder_;
  Bstr item_;
  std::vector<Item> items_;
  LONG next_node_id_ = 1;
  DataOutcome data_outcome_ = DataOutcome::kNone;
  HRESULT data_result_ = S_FALSE;
};

// A new global memory block holding `bytes`; the caller frees it.
HRESULT GlobalFromBytes(const std::vector<uint8_t>& bytes, HGLOBAL* block);
