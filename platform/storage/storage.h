// Structured storages: the IStorage interface and the functions that create and open compound
// files (the format's own bytes, read and written with libgsf).
//
// A storage reads its whole file when it opens and writes the whole file again to save it: into
// a synced temporary file beside it, renamed over it while `<file>.lock` is held. A transacted
// root (STGM_TRANSACTED) writes only at its Commit; a direct one (the default) after each
// completed change (an element made or destroyed, a written stream released or committed) and
// at its last release. A write fails with STG_E_NOTCURRENT, writing nothing, when the file is
// no longer the one this root read or wrote last: of two writers of one file the later fails.
// Child storages share their root's transaction: their Commit and Revert do nothing.
#pragma once

#include "platform/storage/stream.h"

// File formats of the Ex functions; only compound files exist here.
inline constexpr DWORD STGFMT_STORAGE = 0;
inline constexpr DWORD STGFMT_ANY = 4;
inline constexpr DWORD STGFMT_DOCFILE = 5;

inline constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
inline constexpr DWORD STGC_CONSOLIDATE = 8;

struct STGOPTIONS {
  USHORT usVersion;      // 1, or 2 with a template file
  USHORT reserved;       // 0
  ULONG ulSectorSize;    // 512 or 4096
  const OLECHAR* pwcsTemplateFile;  // version 2 only; must be null here
};

// A list of element names that ends with a null pointer.
using SNB = LPOLESTR*;
struct IEnumSTATSTG;  // element enumeration is not offered

struct IStorage : IUnknown {
  GATRIX_IID(0x0000000B, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
  virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1,
                                DWORD reserved2, IStorage** storage) = 0;
  virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                              DWORD reserved, IStorage** storage) = 0;
  virtual HRESULT CopyTo(DWORD exclude_count, const IID* exclude_iids, SNB exclude,
                         IStorage* target) = 0;
  virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* new_name,
                                DWORD flags) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                               IEnumSTATSTG** elements) = 0;
  virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
  virtual HRESULT RenameElement(const OLECHAR* old_name, const OLECHAR* new_name) = 0;
  virtual HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created,
                                  const FILETIME* accessed, const FILETIME* modified) = 0;
  virtual HRESULT SetClass(REFCLSID clsid) = 0;
  virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};
inline constexpr const IID& IID_IStorage = IStorage::kIID;

// The root functions' file names go through MapDrivePath, as every file name does: a drive
// path ("c:\x.stg") lands below the drive root, and one refused there answers
// STG_E_PATHNOTFOUND.

// Creates a compound file. Without STGM_CREATE an existing file answers
// STG_E_FILEALREADYEXISTS; with it the file is replaced at the first write. The access mode
// must allow writing. `options` (may be null: 512) gives the sector size, 512 or 4096; a
// format other than STGFMT_DOCFILE or STGFMT_STORAGE, attributes, a security descriptor or
// options out of range answer STG_E_INVALIDPARAMETER. A direct root writes the empty file at once.
HRESULT StgCreateStorageEx(const OLECHAR* name, DWORD mode, DWORD format, DWORD attributes,
                           STGOPTIONS* options, void* security, REFIID riid, void** object);

// Opens a compound file. A file without the format's signature answers
// STG_E_FILEALREADYEXISTS; one that cannot be read as the format, holds two names in one
// storage that differ only in case, or streams larger together than the file,
// STG_E_DOCFILECORRUPT. Writes use the options' sector size, or without options the file's own.
HRESULT StgOpenStorageEx(const OLECHAR* name, DWORD mode, DWORD format, DWORD attributes,
                         STGOPTIONS* options, void* security, REFIID riid, void** object);

// Opens a compound file keeping its sector size. With a `priority` storage (a root storage
// of this library) its file is opened again and `name` is not used; the reference to `priority`
// is released by this call whatever it answers. Exclusion lists are not offered:
// STG_E_INVALIDPARAMETER, as is a non-zero `reserved`.
HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                       DWORD reserved, IStorage** storage);
