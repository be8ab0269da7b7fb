#include "platform/storage/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "platform/automation/utf.h"
#include "platform/system/trace.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderSize = 512;
constexpr size_t kSectorShiftOffset = 30;
// Header fields that name sectors: the first of the directory, of the mini allocation table and
// of the allocation-table index, then the index's first 109 entries.
constexpr size_t kNamedSectorOffsets[] = {48, 60, 68};
constexpr size_t kHeaderIndexOffset = 76;
constexpr size_t kHeaderIndexEntries = 109;
// Values above this one mark a free, ending or special entry rather than a sector.
constexpr uint32_t kLastRegularSector = 0xFFFFFFFA;
// A directory entry holds at most 31 UTF-16 units of name and its terminator.
constexpr size_t kMaxNameUnits = 31;
// The format sets no limit on nesting; this one keeps the walks' recursion shallow.
constexpr int kMaxDepth = 256;

// Warnings that libgsf logged on this thread: it passes over some damage with a warning only
// (an entry it drops, a size it cuts), and such a file is damaged all the same.
thread_local unsigned g_complaints = 0;

void LogToTrace(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
    ++g_complaints;
  }
  std::string line(domain != nullptr ? domain : "libgsf");
  line += ": ";
  line += message != nullptr ? message : "";
  WriteTraceLine(line);
}

void StartGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL |
                                                    G_LOG_FLAG_RECURSION);
    // Some of libgsf's messages carry no domain; nothing else in the process logs through GLib.
    for (const char* domain : {"libgsf", "libgsf:msole", static_cast<const char*>(nullptr)}) {
      g_log_set_handler(domain, levels, LogToTrace, nullptr);
    }
  });
}

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GsfRef = std::unique_ptr<T, GObjectUnref>;

class Reader {
 public:
  explicit Reader(uint64_t file_size) : file_size_(file_size) {}

  HRESULT ReadStorage(GsfInfile* infile, CompoundElement* storage, int depth) {
    if (depth > kMaxDepth) return STG_E_DOCFILECORRUPT;
    uint8_t clsid[kGuidByteLength];
    if (GSF_IS_INFILE_MSOLE(infile) &&
        gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(infile), clsid)) {
      storage->clsid = GuidFromBytes(clsid);
    }
    const int count = gsf_infile_num_children(infile);
    for (int i = 0; i < count; ++i) {
      auto element = std::make_shared<CompoundElement>();
      const char* name = gsf_infile_name_by_index(infile, i);
      if (name == nullptr) return STG_E_DOCFILECORRUPT;
      std::optional<std::u16string> wide = Utf8ToUtf16Strict(name);
      if (!wide || wide->empty() || wide->size() > kMaxNameUnits) return STG_E_DOCFILECORRUPT;
      element->name = std::move(*wide);
      GsfRef<GsfInput> child(gsf_infile_child_by_index(infile, i));
      if (!child) return STG_E_DOCFILECORRUPT;
      if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
        element->is_storage = true;
        if (HRESULT hr = ReadStorage(GSF_INFILE(child.get()), element.get(), depth + 1);
            FAILED(hr)) {
          return hr;
        }
      } else if (HRESULT hr = ReadStream(child.get(), element.get()); FAILED(hr)) {
        return hr;
      }
      storage->children.push_back(std::move(element));
    }
    return HasDuplicateNames(*storage) ? STG_E_DOCFILECORRUPT : S_OK;
  }

 private:
  HRESULT ReadStream(GsfInput* input, CompoundElement* stream) {
    const gsf_off_t size = gsf_input_size(input);
    // Sizes come from the file: together they cannot exceed it, or the file lies.
    if (size < 0 || static_cast<uint64_t>(size) > file_size_ - streams_size_) {
      return STG_E_DOCFILECORRUPT;
    }
    streams_size_ += static_cast<uint64_t>(size);
    if (size == 0) return S_OK;
    stream->bytes.resize(static_cast<size_t>(size));
    if (gsf_input_read(input, stream->bytes.size(), stream->bytes.data()) == nullptr) {
      return STG_E_DOCFILECORRUPT;
    }
    return S_OK;
  }

  static bool HasDuplicateNames(const CompoundElement& storage) {
    std::vector<std::u16string> names;
    names.reserve(storage.children.size());
    for (const auto& child : storage.children) {
      std::u16string folded = child->name;
      for (char16_t& c : folded) c = FoldAsciiLower(c);
      names.push_back(std::move(folded));
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
  }

  uint64_t file_size_;
  uint64_t streams_size_ = 0;
};

HRESULT WriteStorage(GsfOutfile* outfile, const CompoundElement& storage, int depth) {
  if (depth > kMaxDepth) return STG_E_CANTSAVE;
  uint8_t clsid[kGuidByteLength];
  GuidToBytes(storage.clsid, clsid);
  if (GSF_IS_OUTFILE_MSOLE(outfile)) gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile), clsid);
  for (const auto& element : storage.children) {
    std::optional<std::string> name = Utf16ToUtf8Strict(element->name);
    if (!name || element->name.empty() || element->name.size() > kMaxNameUnits) {
      return STG_E_INVALIDNAME;
    }
    GsfRef<GsfOutput> child(gsf_outfile_new_child(outfile, name->c_str(), element->is_storage));
    if (!child) return STG_E_CANTSAVE;
    HRESULT hr = S_OK;
    if (element->is_storage) {
      hr = WriteStorage(GSF_OUTFILE(child.get()), *element, depth + 1);
    } else if (!element->bytes.empty() &&
               !gsf_output_write(child.get(), element->bytes.size(), element->bytes.data())) {
      hr = STG_E_CANTSAVE;
    }
    if (!gsf_output_close(child.get()) && SUCCEEDED(hr)) hr = STG_E_CANTSAVE;
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

uint32_t HeaderWord(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// With 4096-byte sectors libgsf (1.14.50) may count an allocation-table sector more than the
// file needs (from about half a megabyte of streams on), name it in the header and never write
// it, so that every reader finds the file cut short. All entries of such a sector would be free:
// sectors of 0xFF bytes take its place, up to the last sector the header names.
void PadToNamedSectors(std::vector<uint8_t>* bytes, uint32_t sector_size) {
  if (bytes->size() < kHeaderSize) return;
  std::optional<uint32_t> last;
  const auto name = [&](size_t offset) {
    const uint32_t sector = HeaderWord(*bytes, offset);
    if (sector <= kLastRegularSector && (!last || sector > *last)) last = sector;
  };
  for (size_t offset : kNamedSectorOffsets) name(offset);
  for (size_t i = 0; i < kHeaderIndexEntries; ++i) name(kHeaderIndexOffset + 4 * i);
  if (!last) return;
  // Sector n lies after the header's own sector.
  const uint64_t end = (uint64_t{*last} + 2) * sector_size;
  if (bytes->size() < end) bytes->resize(static_cast<size_t>(end), 0xFF);
}

}  // namespace

HRESULT ReadCompoundFile(const std::vector<uint8_t>& bytes,
                         std::shared_ptr<CompoundElement>* root, uint32_t* sector_size) {
  if (bytes.size() < sizeof kSignature ||
      std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    return STG_E_FILEALREADYEXISTS;
  }
  if (bytes.size() < kHeaderSize) return STG_E_DOCFILECORRUPT;
  const uint8_t shift = bytes[kSectorShiftOffset];
  if (shift != 9 && shift != 12) return STG_E_DOCFILECORRUPT;
  StartGsf();
  try {
    GsfRef<GsfInput> input(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()),
                                                FALSE));
    if (!input) return STG_E_INSUFFICIENTMEMORY;
    const unsigned complaints_before = g_complaints;
    GError* error = nullptr;
    GsfRef<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
    if (!infile) {
      if (error != nullptr) {
        WriteTraceLine(std::string("compound file: ") + error->message);
        g_error_free(error);
      }
      return STG_E_DOCFILECORRUPT;
    }
    auto tree = std::make_shared<CompoundElement>();
    tree->is_storage = true;
    if (HRESULT hr = Reader(bytes.size()).ReadStorage(infile.get(), tree.get(), 0); FAILED(hr)) {
      return hr;
    }
    if (g_complaints != complaints_before) return STG_E_DOCFILECORRUPT;
    *root = std::move(tree);
    *sector_size = 1u << shift;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

HRESULT WriteCompoundFile(const CompoundElement& root, uint32_t sector_size,
                          std::vector<uint8_t>* bytes) {
  if (sector_size != kCompoundSectorSmall && sector_size != kCompoundSectorLarge) {
    return STG_E_INVALIDPARAMETER;
  }
  StartGsf();
  try {
    GsfRef<GsfOutput> sink(gsf_output_memory_new());
    if (!sink) return STG_E_INSUFFICIENTMEMORY;
    // Streams under 4096 bytes go to the mini stream in 64-byte pieces, as the format fixes.
    GsfRef<GsfOutfile> outfile(gsf_outfile_msole_new_full(sink.get(), sector_size, 64));
    if (!outfile) return STG_E_CANTSAVE;
    HRESULT hr = WriteStorage(outfile.get(), root, 0);
    if (!gsf_output_close(GSF_OUTPUT(outfile.get())) && SUCCEEDED(hr)) hr = STG_E_CANTSAVE;
    if (FAILED(hr)) return hr;
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (size <= 0 || data == nullptr) return STG_E_CANTSAVE;
    bytes->assign(data, data + size);
    PadToNamedSectors(bytes, sector_size);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

std::shared_ptr<CompoundElement> CopyCompoundTree(const CompoundElement& root) {
  auto copy = std::make_shared<CompoundElement>();
  copy->name = root.name;
  copy->is_storage = root.is_storage;
  copy->bytes = root.bytes;
  copy->clsid = root.clsid;
  copy->children.reserve(root.children.size());
  for (const auto& child : root.children) copy->children.push_back(CopyCompoundTree(*child));
  return copy;
}

bool SameElementName(std::u16string_view a, std::u16string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

bool SameCompoundTree(const CompoundElement& a, const CompoundElement& b) {
  if (a.name != b.name || a.is_storage != b.is_storage) return false;
  if (!a.is_storage) return a.bytes == b.bytes;
  if (!(a.clsid == b.clsid) || a.children.size() != b.children.size()) return false;
  for (const auto& child : a.children) {
    auto match = std::find_if(b.children.begin(), b.children.end(), [&](const auto& other) {
      return SameElementName(child->name, other->name);
    });
    if (match == b.children.end() || !SameCompoundTree(*child, **match)) return false;
  }
  return true;
}
