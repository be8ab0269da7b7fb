/*
 * Keeps library parts as rows of the store's library_parts table, with both GUIDs stored as text.
 * AddPart works inside one transaction: it checks the name is free, gathers every item name
 * already taken, draws library GUIDs until one names a free item, inserts the row and reads it
 * back. ListParts and FindPart share one SELECT and one row parser.
 */
#include "host/library_parts.h"

#include <new>
#include <optional>
#include <set>

#include "host/store_database.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"

namespace {

// A fresh GUID has 120 random bits; meeting a used item name this often means the source of
// GUIDs is broken, not that the library is full.
constexpr int kMostGuidTries = 16;

// A row whose GUIDs do not parse was not written by this host; it is left out rather than
// handed on as a part with null GUIDs.
std::optional<LibraryPart> PartFromRow(const StoreStatement& row) {
  // Columns follow kSelectParts: id, name, library GUID, part GUID.
  std::optional<GUID> library = ParseGuid(row.Text(2));
  std::optional<GUID> part = ParseGuid(row.Text(3));
  if (!library || !part) return std::nullopt;
  return LibraryPart{row.Int(0), row.Text(1), *library, *part};
}

constexpr char kSelectParts[] = "SELECT id, name, library_guid, part_guid FROM library_parts";

}  // namespace

HRESULT LibraryParts::AddPart(std::string_view name, LibraryPart* added,
                              const std::function<HRESULT(GUID*)>& new_guid) {
  if (name.empty()) return E_INVALIDARG;
  try {
    if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
    StoreTransaction transaction(database_);
    if (FAILED(transaction.result())) return transaction.result();
    LibraryPart existing;
    // S_FALSE means the name is free; a found part becomes already-exists and an error passes
    // through.
    if (HRESULT hr = FindPart(name, &existing); hr != S_FALSE) {
      return FAILED(hr) ? hr : STG_E_FILEALREADYEXISTS;
    }
    std::set<std::string> used;
    StoreStatement parts(database_, "SELECT library_guid FROM library_parts");
    while (parts.Step()) {
      if (std::optional<GUID> library = ParseGuid(parts.Text(0))) {
        // Names are lowercased on both sides, so taken item names match without regard to ASCII
        // case; rows whose library GUID does not parse add nothing.
        used.insert(LowerAscii(Utf16ToUtf8(LibraryPartItemName(*library))));
      }
    }
    if (FAILED(parts.result())) return parts.result();
    StoreStatement items(database_, "SELECT name FROM items WHERE folder = ?");
    items.Bind(Utf16ToUtf8(kLibraryPartFolder));
    while (items.Step()) used.insert(LowerAscii(items.Text(0)));
    if (FAILED(items.result())) return items.result();

    LibraryPart part;
    part.name = std::string(name);
    bool found = false;
    // A failing generator stops the add at once; after 16 taken names the add gives up with
    // E_UNEXPECTED. The part GUID is not checked.
    for (int i = 0; i < kMostGuidTries && !found; ++i) {
      if (HRESULT hr = new_guid(&part.library); FAILED(hr)) return hr;
      found = used.count(LowerAscii(Utf16ToUtf8(LibraryPartItemName(part.library)))) == 0;
    }
    if (!found) return E_UNEXPECTED;
    if (HRESULT hr = new_guid(&part.part); FAILED(hr)) return hr;
    StoreStatement insert(database_,
                          "INSERT INTO library_parts (name, library_guid, part_guid)"
                          " VALUES (?, ?, ?)");
    if (HRESULT hr = insert.Bind(part.name)
                         .Bind(FormatGuid(part.library))
                         .Bind(FormatGuid(part.part))
                         .Run();
        FAILED(hr)) {
      return hr;
    }
    // Reading the row back fills in the id the store gave it; finding nothing is unexpected.
    if (HRESULT hr = FindPart(name, &part); hr != S_OK) return FAILED(hr) ? hr : E_UNEXPECTED;
    if (HRESULT hr = transaction.Commit(); FAILED(hr)) return hr;
    // Written only after the commit; `added` may be null.
    if (added != nullptr) *added = std::move(part);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT LibraryParts::ListParts(std::vector<LibraryPart>* parts) {
  parts->clear();
  try {
    if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
    StoreStatement query(database_, (std::string(kSelectParts) + " ORDER BY name").c_str());
    while (query.Step()) {
      if (std::optional<LibraryPart> part = PartFromRow(query)) parts->push_back(*part);
    }
    return query.result();
  } catch (const std::bad_alloc&) {
    // A partial list is dropped, so running out of memory leaves nothing behind.
    parts->clear();
    return E_OUTOFMEMORY;
  }
}

HRESULT LibraryParts::FindPart(std::string_view name, LibraryPart* part) {
  try {
    if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
    StoreStatement query(database_, (std::string(kSelectParts) + " WHERE name = ?").c_str());
    query.Bind(name);
    // Only the first matching row is used. Unlike ListParts, a row whose GUIDs do not parse is
    // reported as corrupt; `part` changes only on S_OK.
    if (query.Step()) {
      if (std::optional<LibraryPart> found = PartFromRow(query)) {
        *part = std::move(*found);
        return S_OK;
      }
      return STG_E_DOCFILECORRUPT;
    }
    return FAILED(query.result()) ? query.result() : S_FALSE;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
