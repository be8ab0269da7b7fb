// Files for the module tests: the build's extension and language library, temporary folders
// holding copies of them under other names or with another version, and a loaded copy of the
// extension whose start-up has not run yet.
#pragma once

#include <string>

#include "platform/com/unknown.h"
#include "platform/modules/module.h"
#include "tests/support/bin_path.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Creates the folder `relative` (with its parents) below this one and answers its path.
  std::string MakeDir(const std::string& relative) const;

 private:
  std::string path_;
};

void CopyFileTo(const std::string& from, const std::string& to);
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// Rewrites the version in a module file's version note ("FileVersion=1.0.0") to `version`,
// which must have the same length; false when the note is not found.
bool PatchFileVersion(const std::string& path, const std::string& version);

// A copy of the extension loaded from its own path, so that its start-up runs afresh; unloaded
// (which runs its exit) by Unload or at the end of the object's life.
class LoadedExtension {
 public:
  explicit LoadedExtension(const std::string& path);
  ~LoadedExtension() { Unload(); }
  LoadedExtension(const LoadedExtension&) = delete;
  LoadedExtension& operator=(const LoadedExtension&) = delete;

  bool loaded() const { return module_ != nullptr; }
  std::string path() const { return GetModuleFilePath(module_); }
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object) const;
  HRESULT CanUnloadNow() const;
  HRESULT RegisterServer() const;
  HRESULT UnregisterServer() const;
  void Unload();

 private:
  HMODULE module_ = nullptr;
};
