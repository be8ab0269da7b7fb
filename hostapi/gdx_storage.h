// The host's project store as the extension sees it: items by folder and name, each a document
// of named streams, and the source control that decides who may change an item. The host's
// GdxLocal object answers all of these; the manager keeps its data set in one item.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"
#include "platform/storage/stream.h"

// The item named does not exist. The manager treats it as "no data set", like
// STG_E_FILENOTFOUND (an item without a committed document), so no other failure may use it.
inline constexpr HRESULT GDX_E_ITEMNOTFOUND = MakeHresult(0x80040227);

// Check-out states of an item, as GetCheckOutState reports them.
inline constexpr LONG kGdxNotCheckedOut = 0;
inline constexpr LONG kGdxCheckedOutByMe = 1;           // the current user, on this machine
inline constexpr LONG kGdxCheckedOutByMeElsewhere = 2;  // the current user, on another machine
inline constexpr LONG kGdxCheckedOutByOther = 4;        // another user

// Check-out modes of OpenDocument: read the document the current user sees (the holder on the
// holding machine the working one, everyone else the checked-in one), optionally taking the
// check-out in the same transaction.
inline constexpr LONG kGdxOpenRead = 0x01;
inline constexpr LONG kGdxOpenCheckOut = 0x40;

// Arguments of UndoCheckOut: release the check-out; keep the checked-in document and drop the
// holder's working document, with every change committed since the check-out.
inline constexpr LONG kGdxUndoRelease = 0x001;
inline constexpr LONG kGdxUndoKeepDocument = 0x100;

struct IGdxStorageItem : IUnknown {
  GATRIX_IID(0x196EBF15, 0xD31E, 0x45E9, 0xAA, 0x9F, 0xE9, 0x21, 0x7D, 0x57, 0xB8, 0x34);
  virtual HRESULT GetFolder(BSTR* folder) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  // The version of the document the current user opens (the working one for the holder on the
  // holding machine, else the checked-in one); 0 while it has none.
  virtual HRESULT GetVersion(LONG* version) = 0;
  virtual HRESULT GetModified(DATE* when) = 0;
  virtual HRESULT GetModifiedBy(BSTR* user) = 0;
  // The version that the last check-in recorded; 0 when never checked in.
  virtual HRESULT GetCheckedInVersion(LONG* version) = 0;
  // Slots the host keeps free so that GetCheckOutState stays operation 21, where callers of
  // the library storage expect it. Each answers E_NOTIMPL.
  virtual HRESULT Reserved9() = 0;
  virtual HRESULT Reserved10() = 0;
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT Reserved12() = 0;
  virtual HRESULT Reserved13() = 0;
  virtual HRESULT Reserved14() = 0;
  virtual HRESULT Reserved15() = 0;
  virtual HRESULT Reserved16() = 0;
  virtual HRESULT Reserved17() = 0;
  virtual HRESULT Reserved18() = 0;
  virtual HRESULT Reserved19() = 0;
  virtual HRESULT Reserved20() = 0;
  virtual HRESULT GetCheckOutState(LONG* state) = 0;  // operation 21
  // The user holding the check-out; null when nobody holds it.
  virtual HRESULT GetCheckOutUser(BSTR* user) = 0;
  virtual HRESULT GetCheckOutMachine(BSTR* machine) = 0;
};

struct IGdxStorageDocument : IUnknown {
  GATRIX_IID(0xA9AA5A6C, 0x1169, 0x426C, 0x99, 0x1A, 0x92, 0x16, 0x10, 0xD1, 0x57, 0x71);
  // STG_E_FILENOTFOUND when the document has no such stream.
  virtual HRESULT OpenStream(BSTR name, DWORD mode, IStream** stream) = 0;
  virtual HRESULT CreateStream(BSTR name, DWORD mode, IStream** stream) = 0;
  // Writes every stream of the document in one transaction; until then nothing is stored. The
  // holder's commits go into the working document: others see them once checked in.
  virtual HRESULT Commit(DWORD flags) = 0;
  // Forgets the changes since the last commit (or since the document was opened).
  virtual HRESULT Revert() = 0;
};

struct IGdxStorage : IUnknown {
  GATRIX_IID(0xE6B36527, 0xD956, 0x4468, 0xAB, 0xA3, 0xD0, 0x10, 0xE6, 0xA3, 0xAF, 0x2E);
  // S_OK, or S_FALSE when the document is the one this process last read or wrote;
  // GDX_E_ITEMNOTFOUND for a missing item; STG_E_FILENOTFOUND for an item without a document.
  virtual HRESULT OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                               IGdxStorageDocument** document) = 0;
  virtual HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                                 IGdxStorageDocument** document) = 0;
  // S_OK when the item exists, S_FALSE when not.
  virtual HRESULT ItemExists(BSTR folder, BSTR name) = 0;
  virtual HRESULT GetItemCount(BSTR folder, LONG* count) = 0;
  // Items of a folder in name order.
  virtual HRESULT GetItemName(BSTR folder, LONG index, BSTR* name) = 0;
  virtual HRESULT GetStoreFile(BSTR* path) = 0;
  virtual HRESULT GetCurrentUser(BSTR* user) = 0;
  virtual HRESULT GetMachineName(BSTR* machine) = 0;
  // Free slots (E_NOTIMPL) keeping GetItem at operation 14 for the library storage.
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT Reserved12() = 0;
  virtual HRESULT Reserved13() = 0;
  virtual HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) = 0;  // operation 14
};

// The library storage is the same store seen under its own IID: its GetItem is operation 14.
struct IGdxLibraryStorage : IGdxStorage {
  GATRIX_IID(0xCA4CE233, 0x4FBE, 0x11D1, 0xA7, 0x06, 0x00, 0xC0, 0xF0, 0x14, 0x84, 0x54);
};

struct IGdxSourceControl : IUnknown {
  GATRIX_IID(0xCA4CE230, 0x4FBE, 0x11D1, 0xA7, 0x06, 0x00, 0xC0, 0xF0, 0x14, 0x84, 0x54);
  // Makes the holder's working document the checked-in one, records its version when asked and,
  // unless keep_checked_out, releases the item. Only the holder on this machine may check in
  // (else STG_E_ACCESSDENIED).
  virtual HRESULT CheckIn(BSTR folder, BSTR name, LONG keep_checked_out, LONG record_version) = 0;
  // Releases the item's check-out, whoever holds it, dropping the holder's working document
  // (flags: kGdxUndoRelease | kGdxUndoKeepDocument). Who may give up whose check-out is the
  // caller's decision; STG_E_ACCESSDENIED when nobody holds the item.
  virtual HRESULT UndoCheckOut(BSTR folder, BSTR name, LONG flags) = 0;
};

// Source control that says what it did. UndoCheckOutEx releases like UndoCheckOut and gives
// the user whose check-out it released, read in the same transaction as the release, so a
// caller records what really happened even while other processes work on the item. The
// holder is null when the undo fails.
struct IGdxSourceControl2 : IUnknown {
  GATRIX_IID(0xD53388E8, 0x8027, 0x43D9, 0x97, 0x51, 0xEF, 0x46, 0xBE, 0x6E, 0x6F, 0x56);
  virtual HRESULT UndoCheckOutEx(BSTR folder, BSTR name, LONG flags, BSTR* undone_holder) = 0;
};
