/*
 * Passes compound-file creation and opening to the extended storage calls, each with its own
 * options record, a function-local static made on its first call.
 */
#include "util/storage_file_openers.h"

LmStgOptions& StorageCreateOptions() {
  static LmStgOptions options;
  return options;
}

LmStgOptions& StorageOpenOptions() {
  static LmStgOptions options;
  return options;
}

void TouchStorageOptions() {
  StorageCreateOptions();
  StorageOpenOptions();
}

HRESULT CreateStorageFile(const OLECHAR* name, DWORD mode, DWORD, IStorage** storage) {
  return StgCreateStorageEx(name, mode, STGFMT_DOCFILE, 0, &StorageCreateOptions(), nullptr,
                            IID_IStorage, reinterpret_cast<void**>(storage));
}

HRESULT OpenStorageFile(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                        DWORD reserved, IStorage** storage) {
  // A priority storage goes to the older open call, which takes no options record.
  if (priority != nullptr) return StgOpenStorage(name, priority, mode, exclude, reserved, storage);
  return StgOpenStorageEx(name, mode, STGFMT_DOCFILE, 0, &StorageOpenOptions(), nullptr,
                          IID_IStorage, reinterpret_cast<void**>(storage));
}
