// The storages and streams of a compound file held in memory, and the functions that create
// and open them. Every object of one file shares one document: the tree, the file's identity
// and the transaction. Objects opened below the root turn STG_E_REVERTED when their element is
// destroyed or replaced, when the root reverts, and after the root's last release.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/storage/byte_stream_ops.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_file.h"
#include "platform/system/drive_paths.h"
#include "platform/system/trace.h"

namespace compound_storage_detail {

// Recognises a root storage of this library behind an IStorage, so that a priority storage can
// hand over its file. Outside the anonymous namespace, as every interface.
struct ICompoundRoot : IUnknown {
  GATRIX_IID(0xFD472B7D, 0x686E, 0x4349, 0xBA, 0x7C, 0xBF, 0xF3, 0x78, 0x10, 0x6E, 0x5E);
  // Null for a storage below the root.
  virtual const std::string* RootPath() const = 0;
  // Like RootPath, null below the root. Otherwise it is the name exactly as passed to the create
  // or open call, before drive mapping, which Stat reports and StgOpenStorage hands on.
  virtual const std::u16string* RootName() const = 0;
};

}  // namespace compound_storage_detail

namespace {

using compound_storage_detail::ICompoundRoot;

// The low two bits of a mode hold the access. Value 3 is no access value, and CheckMode refuses
// it.
constexpr DWORD kAccessMask = 0x3;
// The sharing bits. CheckMode refuses any value above STGM_SHARE_DENY_NONE.
constexpr DWORD kShareMask = 0x70;
// Both Commit methods accept these bits and refuse any other with STG_E_INVALIDFLAG. None of them
// changes what a commit does.
constexpr DWORD kKnownCommitFlags = STGC_OVERWRITE | STGC_ONLYIFCURRENT |
                                    STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE | STGC_CONSOLIDATE;
// The same limit the compound file reader and writer enforce, so a name accepted here can always
// be written.
constexpr size_t kMaxNameUnits = 31;

// STGM_READWRITE counts as both writing and reading, STGM_READ only as reading, and STGM_WRITE
// only as writing.
bool Writes(DWORD mode) {
  return (mode & kAccessMask) == STGM_WRITE || (mode & kAccessMask) == STGM_READWRITE;
}
bool Reads(DWORD mode) { return (mode & kAccessMask) != STGM_WRITE; }

// Access and sharing must be one of their values, and no bit outside `allowed` may be set.
HRESULT CheckMode(DWORD mode, DWORD allowed) {
  if ((mode & kAccessMask) == kAccessMask) return STG_E_INVALIDFLAG;
  if ((mode & kShareMask) > STGM_SHARE_DENY_NONE) return STG_E_INVALIDFLAG;
  // Example: with allowed = STGM_TRANSACTED, the mode STGM_READ | STGM_SHARE_EXCLUSIVE |
  // STGM_CREATE fails here, because STGM_CREATE lies outside all three masks.
  if ((mode & ~(kAccessMask | kShareMask | allowed)) != 0) return STG_E_INVALIDFLAG;
  return S_OK;
}

// Elements inside a file are always opened for this one object alone.
HRESULT CheckElementMode(DWORD mode, DWORD allowed) {
  if (HRESULT hr = CheckMode(mode, allowed); FAILED(hr)) return hr;
  // Only STGM_SHARE_EXCLUSIVE passes. Together with an element's open flag, this lets FindForOpen
  // refuse a second open.
  return (mode & kShareMask) == STGM_SHARE_EXCLUSIVE ? S_OK : STG_E_INVALIDFLAG;
}

HRESULT CheckElementName(const OLECHAR* name, std::u16string* out) {
  if (name == nullptr) return STG_E_INVALIDPOINTER;
  std::u16string_view text(name);
  if (text.empty() || text.size() > kMaxNameUnits) return STG_E_INVALIDNAME;
  // These four separators are refused. So is a name that fails strict UTF-8 conversion, so that
  // WriteCompoundFile can always convert it.
  if (text.find_first_of(u"/\\:!") != std::u16string_view::npos) return STG_E_INVALIDNAME;
  if (!Utf16ToUtf8Strict(text)) return STG_E_INVALIDNAME;
  *out = text;
  return S_OK;
}

// The whole subtree is marked, so an open view of any descendant fails Current() and answers
// STG_E_REVERTED.
void MarkRemoved(CompoundElement* element) {
  element->removed = true;
  for (const auto& child : element->children) MarkRemoved(child.get());
}

// Turns a std::bad_alloc thrown inside body into STG_E_INSUFFICIENTMEMORY, so that it never leaves
// a COM method. Other exceptions pass through.
template <typename Body>
HRESULT Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

// Used by FinalRelease, which has no caller to hand a failed write to.
void TraceFailedWrite(const std::string& path, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  WriteTraceLine("compound file: writing " + path + " on release failed: " + code);
}

// The state shared by the root and every object opened below it, each holding it by shared_ptr. It
// lives until the last view is released. The root's FinalRelease sets closed to turn away the
// views that remain.
struct Document {
  std::string path;
  std::u16string wide_path;
  bool writable = false;
  bool transacted = false;
  uint32_t sector_size = kCompoundSectorSmall;
  // Filled when the file is read or looked up, and updated by ReplaceWholeFile on each write.
  FileIdentity identity;
  std::shared_ptr<CompoundElement> root;
  std::shared_ptr<CompoundElement> saved;  // transacted: the tree as last read or written
  // Increased by the root's Revert. Each view keeps the value it attached with, so views opened
  // before a revert stop matching and answer STG_E_REVERTED.
  uint64_t generation = 0;
  // Set by any completed change or stream write. Cleared by a successful Write or a Revert.
  bool dirty = false;
  bool created = false;  // a new file that was not written yet
  bool closed = false;

  // Builds the whole file from the tree and replaces the file on disk. For a transacted document
  // the snapshot is copied before ReplaceWholeFile, so saved changes only once the file really
  // has. On any failure saved, dirty and created stay as they were.
  HRESULT Write() {
    return Guarded([&] {
      std::vector<uint8_t> bytes;
      if (HRESULT hr = WriteCompoundFile(*root, sector_size, &bytes); FAILED(hr)) return hr;
      std::shared_ptr<CompoundElement> snapshot;
      if (transacted) snapshot = CopyCompoundTree(*root);
      if (HRESULT hr = ReplaceWholeFile(path, bytes, &identity); FAILED(hr)) return hr;
      saved = std::move(snapshot);
      dirty = false;
      created = false;
      return S_OK;
    });
  }

  // After a completed change a direct root writes at once; a failed write leaves it unchanged.
  HRESULT Changed() {
    // Example: a direct root with a clean document sets dirty to true. If Write fails, dirty
    // returns to false, and the caller undoes its change to the tree too.
    const bool was_dirty = std::exchange(dirty, true);
    if (transacted) return S_OK;
    HRESULT hr = Write();
    if (FAILED(hr)) dirty = was_dirty;
    return hr;
  }
};

// What storages and streams below the root share: their document and the element they show.
class ElementView {
 protected:
  // Records the document's generation at this moment, which Current compares against later.
  void Attach(std::shared_ptr<Document> document, std::shared_ptr<CompoundElement> element,
              DWORD mode) {
    document_ = std::move(document);
    element_ = std::move(element);
    mode_ = mode;
    generation_ = document_->generation;
  }

  // document_ is null until Attach, so an object that was never initialised also answers
  // STG_E_REVERTED.
  bool Current() const {
    return document_ && !document_->closed && generation_ == document_->generation &&
           !element_->removed;
  }
  HRESULT Usable() const { return Current() ? S_OK : STG_E_REVERTED; }

  std::shared_ptr<Document> document_;
  // Keeps the element alive while the view exists, even after the element leaves the tree.
  std::shared_ptr<CompoundElement> element_;
  DWORD mode_ = 0;
  uint64_t generation_ = 0;
};

// A view of one stream element's bytes with its own position. The element's open flag stays set
// while the view lives, so no second stream opens it.
class CompoundStream : public ComObject<CompoundStream, IStream, Also<IStream, ISequentialStream>>,
                       private ElementView {
 public:
  void Init(std::shared_ptr<Document> document, std::shared_ptr<CompoundElement> element,
            DWORD mode) {
    Attach(std::move(document), std::move(element), mode);
    element_->open = true;
  }

  // The file is written here only if this stream wrote, and only for a direct, still current
  // document with unsaved changes. In a transacted document the changes wait for the root's
  // Commit.
  void FinalRelease() {
    if (!document_) return;
    element_->open = false;
    if (written_ && Current() && !document_->transacted && document_->dirty) {
      if (HRESULT hr = document_->Write(); FAILED(hr)) TraceFailedWrite(document_->path, hr);
    }
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!Reads(mode_)) return STG_E_ACCESSDENIED;
    return ReadFromBytes(element_->bytes, &position_, buffer, size, read);
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!Writes(mode_)) return STG_E_ACCESSDENIED;
    HRESULT hr = WriteToBytes(&element_->bytes, &position_, buffer, size, written);
    // A zero-size write changes nothing, so the stream is not marked as written.
    if (SUCCEEDED(hr) && size > 0) MarkWritten();
    return hr;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    // The element's present length is passed as the size, so STREAM_SEEK_END counts from it.
    return SeekInBytes(element_->bytes.size(), &position_, move, origin, new_position);
  }

  HRESULT SetSize(ULARGE_INTEGER new_size) override {
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!Writes(mode_)) return STG_E_ACCESSDENIED;
    HRESULT hr = ResizeBytes(&element_->bytes, new_size.QuadPart);
    if (SUCCEEDED(hr)) MarkWritten();
    return hr;
  }

  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }

  // A direct root's file takes what was written now rather than at the release.
  HRESULT Commit(DWORD flags) override {
    if ((flags & ~kKnownCommitFlags) != 0) return STG_E_INVALIDFLAG;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    // There is nothing to write for a stream that never wrote, or for a transacted document. A
    // failed write here leaves dirty set, so FinalRelease tries again.
    if (!written_ || document_->transacted || !document_->dirty) return S_OK;
    return document_->Write();
  }
  // A stream has no transaction of its own. Revert only reports whether the view is still usable.
  HRESULT Revert() override { return Usable(); }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    return FillStat(element_->name, STGTY_STREAM, element_->bytes.size(), mode_, flags, stat);
  }

  HRESULT Clone(IStream** copy) override {
    if (copy != nullptr) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  // Sets dirty directly rather than through Changed, so a direct document is written at Commit or
  // at release, not after every write.
  void MarkWritten() {
    written_ = true;
    document_->dirty = true;
  }

  // Each view keeps its own position. Since an element opens only once at a time, no two views
  // share one.
  uint64_t position_ = 0;
  bool written_ = false;
};

// One class serves both the root and the storages below it. root_ decides whether Commit, Revert,
// FinalRelease and the ICompoundRoot methods act on the document or only on the element.
class CompoundStorage : public ComObject<CompoundStorage, IStorage, ICompoundRoot>,
                        private ElementView {
 public:
  void Init(std::shared_ptr<Document> document, std::shared_ptr<CompoundElement> element,
            DWORD mode, bool root) {
    Attach(std::move(document), std::move(element), mode);
    root_ = root;
    // The root element is no child of any storage, so only storages below it need the open flag.
    if (!root_) element_->open = true;
  }

  void FinalRelease() {
    if (!document_) return;
    if (!root_) {
      element_->open = false;
      return;
    }
    // Only the root writes a dirty direct document at its last release. It then marks the document
    // closed, which turns every view still held below it to STG_E_REVERTED.
    if (document_->writable && !document_->transacted && document_->dirty) {
      if (HRESULT hr = document_->Write(); FAILED(hr)) TraceFailedWrite(document_->path, hr);
    }
    document_->closed = true;
  }

  const std::string* RootPath() const override { return root_ ? &document_->path : nullptr; }
  const std::u16string* RootName() const override {
    return root_ ? &document_->wide_path : nullptr;
  }

  HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                       IStream** stream) override {
    if (stream == nullptr) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
    return Guarded([&] {
      std::shared_ptr<CompoundElement> element;
      // STGM_CREATE is allowed, so an existing element of the same name is replaced.
      if (HRESULT hr = MakeElement(name, mode, STGM_CREATE, false, &element); FAILED(hr)) {
        return hr;
      }
      return NewStream(std::move(element), mode, stream);
    });
  }

  HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                     IStream** stream) override {
    if (stream == nullptr) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (reserved1 != nullptr || reserved2 != 0) return STG_E_INVALIDPARAMETER;
    return Guarded([&] {
      std::shared_ptr<CompoundElement> element;
      if (HRESULT hr = FindForOpen(name, mode, 0, false, &element); FAILED(hr)) return hr;
      return NewStream(std::move(element), mode, stream);
    });
  }

  HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                        IStorage** storage) override {
    if (storage == nullptr) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
    return Guarded([&] {
      std::shared_ptr<CompoundElement> element;
      if (HRESULT hr = MakeElement(name, mode, STGM_CREATE | STGM_TRANSACTED, true, &element);
          FAILED(hr)) {
        return hr;
      }
      return NewStorage(std::move(element), mode, storage);
    });
  }

  HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                      DWORD reserved, IStorage** storage) override {
    if (storage == nullptr) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (priority != nullptr || exclude != nullptr || reserved != 0) return STG_E_INVALIDPARAMETER;
    return Guarded([&] {
      std::shared_ptr<CompoundElement> element;
      // A storage below the root may ask for STGM_TRANSACTED. The request is accepted, but the
      // storage still takes part only in the root's transaction.
      if (HRESULT hr = FindForOpen(name, mode, STGM_TRANSACTED, true, &element); FAILED(hr)) {
        return hr;
      }
      return NewStorage(std::move(element), mode, storage);
    });
  }

  HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return STG_E_UNIMPLEMENTEDFUNCTION; }
  HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override {
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }

  HRESULT Commit(DWORD flags) override {
    if ((flags & ~kKnownCommitFlags) != 0) return STG_E_INVALIDFLAG;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    // Storages below the root take part in the root's transaction.
    if (!root_ || !document_->writable) return S_OK;
    // A transacted root made by StgCreateStorageEx still has created set, so its first Commit
    // writes the empty file even without changes.
    if (!document_->dirty && !document_->created) return S_OK;
    return document_->Write();
  }

  HRESULT Revert() override {
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!root_ || !document_->transacted) return S_OK;
    return Guarded([&] {
      // The saved tree is copied, not shared, so later changes cannot reach the snapshot that the
      // next revert restores.
      std::shared_ptr<CompoundElement> tree = CopyCompoundTree(*document_->saved);
      document_->root = tree;
      document_->dirty = false;
      // The root moves to the new generation and onto the new tree. Every other view keeps the old
      // generation and now answers STG_E_REVERTED.
      generation_ = ++document_->generation;
      element_ = std::move(tree);
      return S_OK;
    });
  }

  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) override {
    if (elements != nullptr) *elements = nullptr;
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }

  HRESULT DestroyElement(const OLECHAR* name) override {
    std::u16string checked;
    if (HRESULT hr = CheckElementName(name, &checked); FAILED(hr)) return hr;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!Writes(mode_)) return STG_E_ACCESSDENIED;
    auto& children = element_->children;
    auto found = FindChild(checked);
    if (found == children.end()) return STG_E_FILENOTFOUND;
    // The index is kept so that a failed write of a direct document can put the element back in
    // its old place.
    const auto index = found - children.begin();
    std::shared_ptr<CompoundElement> element = std::move(*found);
    children.erase(found);
    if (HRESULT hr = document_->Changed(); FAILED(hr)) {
      children.insert(children.begin() + index, std::move(element));
      return hr;
    }
    // Marked removed only after the write succeeded, so views into the element stay usable when
    // the destroy is undone.
    MarkRemoved(element.get());
    return S_OK;
  }

  HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override {
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }
  HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*,
                          const FILETIME*) override {
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }
  HRESULT SetClass(REFCLSID) override { return STG_E_UNIMPLEMENTEDFUNCTION; }
  HRESULT SetStateBits(DWORD, DWORD) override { return STG_E_UNIMPLEMENTEDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    // The root reports the name it was opened with, and a storage below it reports its element's
    // name. The size is 0 for storages.
    const std::u16string& name = root_ ? document_->wide_path : element_->name;
    if (HRESULT hr = FillStat(name, STGTY_STORAGE, 0, mode_, flags, stat); FAILED(hr)) return hr;
    stat->clsid = element_->clsid;
    return S_OK;
  }

 private:
  // Matches names ignoring ASCII case, so "Data" and "DATA" are the same child.
  std::vector<std::shared_ptr<CompoundElement>>::iterator FindChild(std::u16string_view name) {
    auto& children = element_->children;
    return std::find_if(children.begin(), children.end(),
                        [&](const auto& child) { return SameElementName(child->name, name); });
  }

  // The checks run in order: name, mode bits, that the new element is opened for writing, then
  // that this view is current and writable. An existing child of the same name, of either kind, is
  // replaced only with STGM_CREATE. For example, CreateStream("a") over a storage "A" replaces
  // that storage and marks its whole subtree removed.
  HRESULT MakeElement(const OLECHAR* name, DWORD mode, DWORD allowed, bool is_storage,
                      std::shared_ptr<CompoundElement>* made) {
    std::u16string checked;
    if (HRESULT hr = CheckElementName(name, &checked); FAILED(hr)) return hr;
    if (HRESULT hr = CheckElementMode(mode, allowed); FAILED(hr)) return hr;
    if (!Writes(mode)) return STG_E_INVALIDFLAG;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (!Writes(mode_)) return STG_E_ACCESSDENIED;
    auto element = std::make_shared<CompoundElement>();
    element->name = std::move(checked);
    element->is_storage = is_storage;
    auto& children = element_->children;
    auto found = FindChild(element->name);
    std::shared_ptr<CompoundElement> replaced;
    if (found != children.end()) {
      if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
      replaced = std::exchange(*found, element);
    } else {
      children.push_back(element);
      found = children.end() - 1;
    }
    // On a failed write the tree is restored exactly: the old child goes back to its slot, or the
    // appended one is erased.
    if (HRESULT hr = document_->Changed(); FAILED(hr)) {
      if (replaced) {
        *found = std::move(replaced);
      } else {
        children.erase(found);
      }
      return hr;
    }
    if (replaced) MarkRemoved(replaced.get());
    *made = std::move(element);
    return S_OK;
  }

  HRESULT FindForOpen(const OLECHAR* name, DWORD mode, DWORD allowed, bool is_storage,
                      std::shared_ptr<CompoundElement>* found) {
    std::u16string checked;
    if (HRESULT hr = CheckElementName(name, &checked); FAILED(hr)) return hr;
    if (HRESULT hr = CheckElementMode(mode, allowed); FAILED(hr)) return hr;
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    // Opening for reading works through a read-only view. Opening for writing needs a writable
    // one.
    if (Writes(mode) && !Writes(mode_)) return STG_E_ACCESSDENIED;
    auto child = FindChild(checked);
    // A name that exists as the other kind, such as a stream asked for as a storage, also answers
    // STG_E_FILENOTFOUND.
    if (child == element_->children.end() || (*child)->is_storage != is_storage) {
      return STG_E_FILENOTFOUND;
    }
    // Refused while another view holds the element.
    if ((*child)->open) return STG_E_ACCESSDENIED;
    *found = *child;
    return S_OK;
  }

  HRESULT NewStream(std::shared_ptr<CompoundElement> element, DWORD mode, IStream** out) {
    ComPtr<CompoundStream> stream;
    if (HRESULT hr = CompoundStream::CreateObject(&stream); FAILED(hr)) return hr;
    stream->Init(document_, std::move(element), mode);
    *out = static_cast<IStream*>(stream.Detach());
    return S_OK;
  }

  HRESULT NewStorage(std::shared_ptr<CompoundElement> element, DWORD mode, IStorage** out) {
    ComPtr<CompoundStorage> storage;
    if (HRESULT hr = CompoundStorage::CreateObject(&storage); FAILED(hr)) return hr;
    storage->Init(document_, std::move(element), mode, false);
    *out = static_cast<IStorage*>(storage.Detach());
    return S_OK;
  }

  // True only for the object that HandOutRoot creates.
  bool root_ = false;
};

// Checks shared by StgCreateStorageEx and StgOpenStorageEx. *object is cleared first, so every
// failure leaves it null.
HRESULT CheckRootArguments(DWORD format, DWORD attributes, void* security, REFIID riid,
                           void** object) {
  if (object == nullptr) return STG_E_INVALIDPOINTER;
  *object = nullptr;
  if (format != STGFMT_DOCFILE && format != STGFMT_STORAGE && format != STGFMT_ANY) {
    return STG_E_INVALIDPARAMETER;
  }
  if (attributes != 0 || security != nullptr) return STG_E_INVALIDPARAMETER;
  if (!IsEqualIID(riid, IID_IStorage) && !IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
  return S_OK;
}

// The sector size the options ask for; 0 when there are none.
HRESULT SectorSizeOf(const STGOPTIONS* options, uint32_t* sector_size) {
  *sector_size = 0;
  if (options == nullptr) return S_OK;
  // Both STGOPTIONS versions are accepted, but not a template file. A sector size other than 512
  // or 4096 is refused.
  if ((options->usVersion != 1 && options->usVersion != 2) || options->reserved != 0 ||
      options->pwcsTemplateFile != nullptr) {
    return STG_E_INVALIDPARAMETER;
  }
  if (options->ulSectorSize != kCompoundSectorSmall &&
      options->ulSectorSize != kCompoundSectorLarge) {
    return STG_E_INVALIDPARAMETER;
  }
  *sector_size = options->ulSectorSize;
  return S_OK;
}

// The local file for a name, which may be a drive path like every file name the extension gives.
HRESULT PathOf(const OLECHAR* name, std::string* path) {
  // An empty name, or one that is not valid UTF-16, is refused before MapDrivePath sees it.
  if (name == nullptr || *name == u'\0') return STG_E_INVALIDNAME;
  std::optional<std::string> converted = Utf16ToUtf8Strict(name);
  if (!converted) return STG_E_INVALIDNAME;
  *path = MapDrivePath(*converted);
  return path->empty() ? STG_E_PATHNOTFOUND : S_OK;
}

HRESULT HandOutRoot(std::shared_ptr<Document> document, DWORD mode, REFIID riid,
                    void** object) {
  ComPtr<CompoundStorage> storage;
  if (HRESULT hr = CompoundStorage::CreateObject(&storage); FAILED(hr)) return hr;
  std::shared_ptr<CompoundElement> root = document->root;
  storage->Init(std::move(document), std::move(root), mode, true);
  return storage->QueryInterface(riid, object);
}

// Reads and parses the file, then builds a Document. A sector_size of 0 keeps the file's own size
// for later writes. A transacted root keeps a copy of the tree it read, for Revert.
HRESULT OpenRoot(std::string path, std::u16string wide_path, DWORD mode, uint32_t sector_size,
                 REFIID riid, void** object) {
  if (HRESULT hr = CheckMode(mode, STGM_TRANSACTED | STGM_PRIORITY); FAILED(hr)) return hr;
  // A priority storage only reads, directly.
  if ((mode & STGM_PRIORITY) != 0 &&
      ((mode & kAccessMask) != STGM_READ || (mode & STGM_TRANSACTED) != 0)) {
    return STG_E_INVALIDFLAG;
  }
  return Guarded([&] {
    auto document = std::make_shared<Document>();
    std::vector<uint8_t> bytes;
    // ReadWholeFile also records the file's identity, which Write later passes to
    // ReplaceWholeFile.
    if (HRESULT hr = ReadWholeFile(path, &bytes, &document->identity); FAILED(hr)) return hr;
    uint32_t file_sector_size = 0;
    if (HRESULT hr = ReadCompoundFile(bytes, &document->root, &file_sector_size); FAILED(hr)) {
      return hr;
    }
    document->path = std::move(path);
    document->wide_path = std::move(wide_path);
    document->writable = Writes(mode);
    document->transacted = (mode & STGM_TRANSACTED) != 0;
    // Example: a file with 4096-byte sectors, opened with options asking for 512, is written back
    // with 512-byte sectors at the next write.
    document->sector_size = sector_size != 0 ? sector_size : file_sector_size;
    if (document->transacted) document->saved = CopyCompoundTree(*document->root);
    return HandOutRoot(std::move(document), mode, riid, object);
  });
}

}  // namespace

// Builds an empty tree in memory. A direct document is written at once as an empty file. A
// transacted one keeps an empty saved tree and is written at its first Commit.
HRESULT StgCreateStorageEx(const OLECHAR* name, DWORD mode, DWORD format, DWORD attributes,
                           STGOPTIONS* options, void* security, REFIID riid, void** object) {
  if (HRESULT hr = CheckRootArguments(format, attributes, security, riid, object); FAILED(hr)) {
    return hr;
  }
  // Creating needs a definite format. STGFMT_ANY is accepted only when opening.
  if (format == STGFMT_ANY) return STG_E_INVALIDPARAMETER;
  uint32_t sector_size = 0;
  if (HRESULT hr = SectorSizeOf(options, &sector_size); FAILED(hr)) return hr;
  if (HRESULT hr = CheckMode(mode, STGM_TRANSACTED | STGM_CREATE); FAILED(hr)) return hr;
  if (!Writes(mode)) return STG_E_INVALIDFLAG;
  return Guarded([&] {
    auto document = std::make_shared<Document>();
    if (HRESULT hr = PathOf(name, &document->path); FAILED(hr)) return hr;
    document->wide_path = name;
    if (HRESULT hr = CheckParentFolder(document->path); FAILED(hr)) return hr;
    if (HRESULT hr = CurrentFileIdentity(document->path, &document->identity); FAILED(hr)) {
      return hr;
    }
    // Without STGM_CREATE an existing file is refused. With it, the first write replaces the file.
    if (document->identity.exists && (mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
    document->writable = true;
    document->transacted = (mode & STGM_TRANSACTED) != 0;
    document->sector_size = sector_size != 0 ? sector_size : kCompoundSectorSmall;
    document->root = std::make_shared<CompoundElement>();
    document->root->is_storage = true;
    document->created = true;
    if (document->transacted) {
      document->saved = CopyCompoundTree(*document->root);
    } else if (HRESULT hr = document->Write(); FAILED(hr)) {
      return hr;
    }
    return HandOutRoot(std::move(document), mode, riid, object);
  });
}

// Opens an existing file. The mode checks are left to OpenRoot.
HRESULT StgOpenStorageEx(const OLECHAR* name, DWORD mode, DWORD format, DWORD attributes,
                         STGOPTIONS* options, void* security, REFIID riid, void** object) {
  if (HRESULT hr = CheckRootArguments(format, attributes, security, riid, object); FAILED(hr)) {
    return hr;
  }
  uint32_t sector_size = 0;
  if (HRESULT hr = SectorSizeOf(options, &sector_size); FAILED(hr)) return hr;
  return Guarded([&] {
    std::string path;
    if (HRESULT hr = PathOf(name, &path); FAILED(hr)) return hr;
    // The name as given, not the mapped path, is kept as the wide path that Stat reports.
    return OpenRoot(std::move(path), name, mode, sector_size, riid, object);
  });
}

HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                       DWORD reserved, IStorage** storage) {
  // Takes over the reference that the caller passed in. consumed releases it on every return,
  // including the early failures below.
  ComPtr<IStorage> consumed;
  consumed.Attach(priority);
  if (storage == nullptr) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (exclude != nullptr || reserved != 0) return STG_E_INVALIDPARAMETER;
  if (priority == nullptr) {
    return StgOpenStorageEx(name, mode, STGFMT_DOCFILE, 0, nullptr, nullptr, IID_IStorage,
                            reinterpret_cast<void**>(storage));
  }
  ComPtr<ICompoundRoot> root;
  // Only a root of this library can hand over its file. A storage below a root has no path and is
  // refused.
  if (FAILED(ComQuery(priority, &root)) || root->RootPath() == nullptr) {
    return STG_E_INVALIDPARAMETER;
  }
  return Guarded([&] {
    // Path and name are copied before the releases below, because they point into the document
    // those releases may free.
    std::string path = *root->RootPath();
    std::u16string wide_path = *root->RootName();
    // Let go of the priority storage first: what it still has to write is then in the file.
    root.Reset();
    // If this was the last reference, the old root's FinalRelease writes a dirty direct document
    // and closes it before the file is read again.
    consumed.Reset();
    return OpenRoot(std::move(path), std::move(wide_path), mode, 0, IID_IStorage,
                    reinterpret_cast<void**>(storage));
  });
}
