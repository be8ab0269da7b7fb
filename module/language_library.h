// Finding and loading the language resource library that matches the user's language: the name
// rules, the fallbacks to the primary language and to English, the version check against the
// calling module, and the run-time locale choice. The extension calls it once at start-up.
#pragma once

#include <cstddef>
#include <string>

#include "platform/modules/module.h"

// The library "<dir>/<base>.<LNG>" for the user's language, else its primary language, else
// ENU; null when none loads (after an error box when `show_errors`). A base name's leading run
// of "." and separators ("\" or "/") moves the directory one level up per separator; without a
// base name the module's own path with its extension replaced is used.
HINSTANCE LoadLanguageLibrary(HINSTANCE module, const char* base_name, const char* caption,
                              bool show_errors);

// The path LoadLanguageLibrary tries for `abbreviation`; empty when the base name climbs above
// the root directory.
std::string LanguageLibraryPath(const std::string& module_path, const char* base_name,
                                const std::string& abbreviation);

// Copies at most size - 1 bytes of `text` and a terminator; a cut that would split a multibyte
// (UTF-8) character drops the incomplete character.
void CopyStringCut(char* buffer, const char* text, size_t size);

// The run-time locale as the library chose it: the installed language pack's name for every
// category ("English" when no product is installed), and "English" for numbers. It is only
// kept: the process's C locale is never changed, since nothing here formats through it.
struct RuntimeLocale {
  std::string all_categories;
  std::string numeric;
};
void SetRuntimeLocale();
RuntimeLocale GetRuntimeLocale();

// The file that version mismatches are logged to when it exists, as a Windows path.
inline constexpr char kLanguageLogFile[] = "c:\\TQERROR\\REGERROR.TXT";
