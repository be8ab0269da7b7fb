// The resource generator: turns a language library's string table and menu/dialog script into
// the C++ tables of the library. Faults in the sources stop it with file:line messages.
//
//   gatrix-resgen --strings FILE --ui FILE --out FILE.cpp [--bitmap-out ID FILE.bmp]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/generator/parsers.h"
#include "resources/generator/table_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: gatrix-resgen --strings FILE --ui FILE --out FILE.cpp "
               "[--bitmap-out ID FILE.bmp]\n");
  return 2;
}

// Writes only when the content changed, so an unchanged table does not relink the library.
bool WriteIfChanged(const std::string& path, const std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == content) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  std::string strings, ui, output, bitmap_id, bitmap_out;
  for (int i = 1; i < argc; ++i) {
    auto value = [&](std::string* target) {
      if (i + 1 >= argc) return false;
      *target = argv[++i];
      return true;
    };
    bool ok = false;
    if (std::strcmp(argv[i], "--strings") == 0) ok = value(&strings);
    else if (std::strcmp(argv[i], "--ui") == 0) ok = value(&ui);
    else if (std::strcmp(argv[i], "--out") == 0) ok = value(&output);
    else if (std::strcmp(argv[i], "--bitmap-out") == 0) ok = value(&bitmap_id) && value(&bitmap_out);
    if (!ok) return Usage();
  }
  if (strings.empty() || ui.empty() || output.empty()) return Usage();

  GenResources resources;
  try {
    ParseStringTable(strings, &resources);
    ParseUiScript(ui, &resources);
  } catch (const SourceError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }

  std::ostringstream tables;
  WriteResourceTables(resources, tables);
  if (!WriteIfChanged(output, tables.str())) {
    std::fprintf(stderr, "%s: cannot write\n", output.c_str());
    return 1;
  }
  if (!bitmap_out.empty()) {
    for (const GenBitmap& bitmap : resources.bitmaps) {
      if (std::to_string(bitmap.id) != bitmap_id) continue;
      if (!WriteIfChanged(bitmap_out, std::string(bitmap.bytes.begin(), bitmap.bytes.end()))) {
        std::fprintf(stderr, "%s: cannot write\n", bitmap_out.c_str());
        return 1;
      }
      return 0;
    }
    std::fprintf(stderr, "no bitmap %s\n", bitmap_id.c_str());
    return 1;
  }
  return 0;
}
