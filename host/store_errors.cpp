#include "host/store_errors.h"

#include <sqlite3.h>

HRESULT StoreResultFromSqlite(int sqlite_code) {
  switch (sqlite_code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return S_OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return STG_E_LOCKVIOLATION;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return STG_E_DOCFILECORRUPT;
    case SQLITE_FULL:
      return STG_E_MEDIUMFULL;
    case SQLITE_NOMEM:
      return STG_E_INSUFFICIENTMEMORY;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return STG_E_ACCESSDENIED;
    case SQLITE_IOERR:
      // A short or failed read is a read fault; everything else SQLite reports as I/O happens
      // while it writes, syncs, locks or truncates.
      if (sqlite_code == SQLITE_IOERR_READ || sqlite_code == SQLITE_IOERR_SHORT_READ) {
        return STG_E_READFAULT;
      }
      return STG_E_WRITEFAULT;
    case SQLITE_CANTOPEN:
      // Not STG_E_FILENOTFOUND: the store file is created when missing, so a file that cannot
      // be opened is a fault, never an absent data set.
      return STG_E_READFAULT;
    case SQLITE_TOOBIG:
      return STG_E_MEDIUMFULL;
    default:
      return STG_E_UNKNOWN;
  }
}
