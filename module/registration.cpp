/*
 * Writes and removes the HKEY_CLASSES_ROOT keys of the object-map classes and of the type library.
 * For each class it writes the versioned ProgID with its CLSID, the version-independent ProgID
 * with CurVer (and CLSID for form B), and the CLSID key with ProgID, VersionIndependentProgID, an
 * empty Programmable key, an apartment-threaded InprocServer32 naming the module path, and TypeLib
 * when the entry asks for it. Registration reports a Win32 error as an HRESULT. Removal deletes
 * each class's three key trees and ignores every error.
 */
#include "module/registration.h"

#include "idl/gatrix_classes.h"
#include "platform/registry/registry.h"

namespace {

// Creates `path` under HKEY_CLASSES_ROOT and sets one string value on it (the default value
// when `name` is null); a null `value` only creates the key.
LONG SetClassesString(const std::string& path, const char* name, const std::string* value) {
  HKEY key = nullptr;
  LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS) return error;
  if (value != nullptr) {
    // The size counts the terminator, so "Apartment" is written as 10 bytes; with a null value the
    // created key is only closed.
    error = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                          static_cast<DWORD>(value->size() + 1));
  }
  RegCloseKey(key);
  return error;
}

LONG SetDefault(const std::string& path, const std::string& value) {
  return SetClassesString(path, nullptr, &value);
}

HRESULT FromWin32(LONG error) {
  return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

std::string ClassKey(const ObjectMapEntry& entry) { return "CLSID\\" + FormatGuid(entry.clsid); }

}  // namespace

HRESULT RegisterObjectMapEntry(const ObjectMapEntry& entry, const std::string& module_path) {
  const std::string description = std::string(entry.class_name) + " Class";
  const std::string clsid = FormatGuid(entry.clsid);
  const std::string prog_id = entry.prog_id;
  const std::string independent = entry.version_independent_prog_id;
  const std::string class_key = ClassKey(entry);
  const std::string apartment = "Apartment";
  const std::string type_library = FormatGuid(LIBID_GATRIXLib);

  // Each step runs only while every step before it succeeded, so the first failure is the one
  // reported and the keys written before it stay.
  LONG error = SetDefault(prog_id, description);
  if (error == ERROR_SUCCESS) error = SetDefault(prog_id + "\\CLSID", clsid);
  if (error == ERROR_SUCCESS) error = SetDefault(independent, description);
  if (error == ERROR_SUCCESS && entry.form == RegistrationForm::kGatrixPrefix) {
    error = SetDefault(independent + "\\CLSID", clsid);
  }
  if (error == ERROR_SUCCESS) error = SetDefault(independent + "\\CurVer", prog_id);
  if (error == ERROR_SUCCESS) error = SetDefault(class_key, description);
  if (error == ERROR_SUCCESS) error = SetDefault(class_key + "\\ProgID", prog_id);
  if (error == ERROR_SUCCESS) {
    error = SetDefault(class_key + "\\VersionIndependentProgID", independent);
  }
  if (error == ERROR_SUCCESS) {
    error = SetClassesString(class_key + "\\Programmable", nullptr, nullptr);
  }
  if (error == ERROR_SUCCESS) error = SetDefault(class_key + "\\InprocServer32", module_path);
  if (error == ERROR_SUCCESS) {
    error = SetClassesString(class_key + "\\InprocServer32", "ThreadingModel", &apartment);
  }
  if (error == ERROR_SUCCESS && entry.names_type_library) {
    error = SetClassesString(class_key, "TypeLib", &type_library);
  }
  return FromWin32(error);
}

void UnregisterObjectMapEntry(const ObjectMapEntry& entry) {
  // A key that is already gone is what removal wants, so its error is no fault.
  RegDeleteTree(HKEY_CLASSES_ROOT, entry.prog_id);
  RegDeleteTree(HKEY_CLASSES_ROOT, entry.version_independent_prog_id);
  RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(entry).c_str());
}

HRESULT RegisterTypeLibrary(const std::string& module_path) {
  const std::string key = "TypeLib\\" + FormatGuid(LIBID_GATRIXLib) + "\\1.0";
  // Keeps everything up to and including the last '/': "/a/b/lib.so" gives "/a/b/". A path with no
  // '/' gives npos + 1, which wraps to 0, so the directory is empty.
  const std::string directory = module_path.substr(0, module_path.rfind('/') + 1);
  LONG error = SetDefault(key, kTypeLibraryHelpString);
  if (error == ERROR_SUCCESS) error = SetDefault(key + "\\0\\linux", module_path);
  if (error == ERROR_SUCCESS) error = SetDefault(key + "\\FLAGS", "0");
  if (error == ERROR_SUCCESS) error = SetDefault(key + "\\HELPDIR", directory);
  return FromWin32(error);
}

HRESULT RegisterObjectMap(const std::string& module_path) {
  for (const ObjectMapEntry& entry : ObjectMap()) {
    // A failing entry stops the loop; entries before it stay registered and the type library is
    // not written.
    if (HRESULT hr = RegisterObjectMapEntry(entry, module_path); FAILED(hr)) return hr;
  }
  return RegisterTypeLibrary(module_path);
}

HRESULT UnregisterObjectMap() {
  for (const ObjectMapEntry& entry : ObjectMap()) UnregisterObjectMapEntry(entry);
  return S_OK;
}
