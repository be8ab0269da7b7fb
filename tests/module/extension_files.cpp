/*
 * Helpers for the module tests that touch files and modules. A temporary folder is made by mkdtemp
 * and removed with everything in it when its owner dies. Whole files are read and written as raw
 * bytes, and the version note can be patched in place. A loaded extension keeps its module handle
 * from construction until Unload, which the destructor also calls; it looks up each export by name
 * at every call.
 */
#include "tests/module/extension_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
  // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable array and
  // not a string literal.
  char pattern[] = "/tmp/gatrix-module-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  // When mkdtemp fails, path_ stays empty, and the destructor then removes nothing.
  path_ = made != nullptr ? made : "";
  EXPECT_FALSE(path_.empty());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::MakeDir(const std::string& relative) const {
  const std::string dir = path_ + "/" + relative;
  std::filesystem::create_directories(dir);
  return dir;
}

void CopyFileTo(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  // ASSERT_FALSE returns only from this function, so the calling test goes on after a failed copy.
  ASSERT_FALSE(error) << from << " -> " << to << ": " << error.message();
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, because the iterator range is empty.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Only the first note is changed. Its value runs up to the next NUL, and only a same-length value
// is written, so no byte in the file moves. For example, "FileVersion=1.0.0\0" patched with
// "9.9.9" gives a length of 5 against 5 and is rewritten, while "1.0" is refused.
bool PatchFileVersion(const std::string& path, const std::string& version) {
  std::string bytes = ReadFileText(path);
  const std::string key = "FileVersion=";
  const size_t at = bytes.find(key);
  if (at == std::string::npos) return false;
  const size_t start = at + key.size();
  const size_t end = bytes.find('\0', start);
  if (end == std::string::npos || end - start != version.size()) return false;
  bytes.replace(start, version.size(), version);
  WriteFileText(path, bytes);
  return true;
}

LoadedExtension::LoadedExtension(const std::string& path) : module_(LoadLibrary(path.c_str())) {
  EXPECT_NE(module_, nullptr) << path;
}

HRESULT LoadedExtension::GetClassObject(REFCLSID clsid, REFIID riid, void** object) const {
  using Fn = HRESULT (*)(REFCLSID, REFIID, void**);
  auto fn = reinterpret_cast<Fn>(GetProcAddress(module_, "DllGetClassObject"));
  // A module without the export answers E_UNEXPECTED instead of calling through a null pointer.
  return fn != nullptr ? fn(clsid, riid, object) : E_UNEXPECTED;
}

namespace {

HRESULT CallEntry(HMODULE module, const char* name) {
  using Fn = HRESULT (*)();
  auto fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
  return fn != nullptr ? fn() : E_UNEXPECTED;
}

}  // namespace

HRESULT LoadedExtension::CanUnloadNow() const { return CallEntry(module_, "DllCanUnloadNow"); }
HRESULT LoadedExtension::RegisterServer() const { return CallEntry(module_, "DllRegisterServer"); }
HRESULT LoadedExtension::UnregisterServer() const {
  return CallEntry(module_, "DllUnregisterServer");
}

void LoadedExtension::Unload() {
  // module_ is set to null so that the destructor's Unload after an explicit one frees nothing
  // twice.
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
}
