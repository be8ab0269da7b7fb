// What the resource generator reads from the sources of a language library and writes out as
// C++ tables: strings, menus, dialog templates and bitmaps.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct GenString {
  uint32_t id = 0;
  std::string text;
};

struct GenMenuItem {
  uint32_t id = 0;
  uint32_t flags = 0;  // kMenuItem* of the resource table
  std::string text;
  std::vector<GenMenuItem> items;
};

struct GenMenu {
  uint32_t id = 0;
  std::vector<GenMenuItem> items;
};

struct GenControl {
  uint32_t id = 0;
  std::string kind;  // the ControlKind enumerator, e.g. "kEdit"
  uint32_t flags = 0;
  std::string caption;
  uint32_t limit = 0;
};

struct GenDialog {
  uint32_t id = 0;
  std::string title;
  std::vector<GenControl> controls;
};

struct GenBitmap {
  uint32_t id = 0;
  std::vector<uint8_t> bytes;  // a whole BMP file
};

struct GenResources {
  std::vector<GenString> strings;
  std::vector<GenMenu> menus;
  std::vector<GenDialog> dialogs;
  std::vector<GenBitmap> bitmaps;
};

// A fault in a source file; what() is "file:line: message".
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};
