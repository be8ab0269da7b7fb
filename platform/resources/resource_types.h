// The resource tables that a resource module (a language library) carries: strings, menus,
// bitmaps and dialog templates, as plain constant data generated from readable sources at build
// time. The module hands them out through one exported table.
#pragma once

#include <cstddef>
#include <cstdint>

struct StringResource {
  uint32_t id;
  const char* text;  // UTF-8
};

// Menu items form a tree: a popup item holds its sub-menu's items.
inline constexpr uint32_t kMenuItemSeparator = 0x1;
inline constexpr uint32_t kMenuItemPopup = 0x2;
inline constexpr uint32_t kMenuItemGrayed = 0x4;
inline constexpr uint32_t kMenuItemChecked = 0x8;

struct MenuItemResource {
  uint32_t id;  // command id; 0 for separators and popups
  uint32_t flags;
  const char* text;  // UTF-8; null for separators
  const MenuItemResource* items;  // a popup's items
  size_t item_count;
};

struct MenuResource {
  uint32_t id;
  const MenuItemResource* items;
  size_t item_count;
};

// A bitmap is kept as the bytes of a Windows BMP file, so that any viewer can open it.
struct BitmapResource {
  uint32_t id;
  const uint8_t* bytes;
  size_t size;
};

enum class ControlKind : uint16_t {
  kStatic,
  kEdit,
  kPasswordEdit,
  kCheckBox,
  kRadioButton,
  kListBox,
  kComboBox,  // drop-down list with entries of text and item data
  kTab,
  kButton,
  kGroupBox,
  kSlider,  // a position within a range, moved one step at a time
};

inline constexpr uint32_t kControlReadOnly = 0x01;
inline constexpr uint32_t kControlMultiLine = 0x02;
inline constexpr uint32_t kControlDisabled = 0x04;
inline constexpr uint32_t kControlHidden = 0x08;
inline constexpr uint32_t kControlGroupStart = 0x10;  // first radio button of a group
inline constexpr uint32_t kControlDefault = 0x20;     // the default push button
inline constexpr uint32_t kControlMultiSelect = 0x40; // list box with several selections
inline constexpr uint32_t kControlSorted = 0x80;      // list box or drop-down kept sorted

struct ControlResource {
  uint32_t id;
  ControlKind kind;
  uint32_t flags;
  const char* caption;  // UTF-8; may be empty
  uint32_t limit;       // most characters an edit accepts; 0 = no limit
};

struct DialogResource {
  uint32_t id;
  const char* title;  // UTF-8
  const ControlResource* controls;
  size_t control_count;
};

// What a resource module exports under `kResourceTableSymbol`.
struct ResourceTable {
  uint32_t version;  // kResourceTableVersion
  const StringResource* strings;  // in ascending order of id: looked up by halving
  size_t string_count;
  const MenuResource* menus;
  size_t menu_count;
  const BitmapResource* bitmaps;
  size_t bitmap_count;
  const DialogResource* dialogs;
  size_t dialog_count;
};

inline constexpr uint32_t kResourceTableVersion = 1;
inline constexpr char kResourceTableSymbol[] = "ResourceModuleTable";
