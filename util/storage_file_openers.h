// Creating and opening compound files with the library's fixed storage options: version 1 and
// sectors of 4096 bytes, one record for creating and one for opening, made on first use.
#pragma once

#include "platform/storage/storage.h"

// The storage options record; polymorphic so that it may be extended.
class LmStgOptions : public STGOPTIONS {
 public:
  LmStgOptions() : STGOPTIONS{1, 0, 4096, nullptr} {}
  virtual ~LmStgOptions() = default;
};

LmStgOptions& StorageCreateOptions();
LmStgOptions& StorageOpenOptions();
// Makes both records now (the module's start-up), so that no later call is the first.
void TouchStorageOptions();

// StgCreateStorageEx of a compound file with the create options; `unused` is not passed on.
HRESULT CreateStorageFile(const OLECHAR* name, DWORD mode, DWORD unused, IStorage** storage);

// With a priority storage, StgOpenStorage with every argument as given (the call takes over the
// priority storage's reference). Otherwise StgOpenStorageEx with the open options; `exclude`
// and `reserved` are then not passed on.
HRESULT OpenStorageFile(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                        DWORD reserved, IStorage** storage);
