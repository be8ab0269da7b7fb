// The bytes of a compound file and the tree of storages and streams they hold, converted both
// ways with libgsf. Storages keep their class id; times and state bits are not kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

struct CompoundElement {
  std::u16string name;
  bool is_storage = false;
  std::vector<uint8_t> bytes;  // a stream's content
  CLSID clsid{};               // a storage's class
  std::vector<std::shared_ptr<CompoundElement>> children;

  // State of an open storage, not of the file: whether an object has the element open, and
  // whether the element was destroyed or replaced while one had.
  bool open = false;
  bool removed = false;
};

inline constexpr uint32_t kCompoundSectorSmall = 512;
inline constexpr uint32_t kCompoundSectorLarge = 4096;

// The tree of `bytes`, and the sector size their header names (512 or 4096). Bytes that do not
// start with the signature answer STG_E_FILEALREADYEXISTS; bytes that are no well-formed
// compound file STG_E_DOCFILECORRUPT.
HRESULT ReadCompoundFile(const std::vector<uint8_t>& bytes,
                         std::shared_ptr<CompoundElement>* root, uint32_t* sector_size);

// The bytes of a compound file holding the tree under `root`, with sectors of `sector_size`
// bytes (512 or 4096).
HRESULT WriteCompoundFile(const CompoundElement& root, uint32_t sector_size,
                          std::vector<uint8_t>* bytes);

// A copy of the tree without the state of open objects.
std::shared_ptr<CompoundElement> CopyCompoundTree(const CompoundElement& root);

// Whether two trees hold the same elements, names, classes and bytes; children in any order.
bool SameCompoundTree(const CompoundElement& a, const CompoundElement& b);

// Element names compare ignoring the case of ASCII letters, as the format compares them.
bool SameElementName(std::u16string_view a, std::u16string_view b);
