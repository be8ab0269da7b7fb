/*
 * Turns a result code into message text. A linear search of a fixed table of known codes gives a
 * description followed by the code in hex in parentheses; a code not in the table gives "error"
 * and the hex code. The table covers the host's services, the store, the registry, the class
 * loader, the manager's password-change answers and the account service's codes. Several distinct
 * codes share a text, so the hex code in parentheses is what tells them apart. ResultText is the
 * table's only reader, and every command uses this one function for failure messages.
 */
#include "apps/gatrix-host/result_text.h"

#include <cstdio>

#include "hostapi/gdx_storage.h"
#include "idl/zar_password_results.h"
#include "platform/com/hresult.h"

namespace {

// One table row, pairing a code with a string literal; since only literals are stored, the whole
// table is constexpr and needs no allocation or setup at run time.
struct KnownResult {
  HRESULT code;
  const char* text;
};

// Every code the host's services, the store, the registry and the class loader return, and the
// common ones an extension answers with.
constexpr KnownResult kKnownResults[] = {
    {E_NOTIMPL, "not implemented"},
    {E_NOINTERFACE, "the object lacks the interface asked for (an extension of another version?)"},
    {E_POINTER, "a required pointer was null"},
    {E_ABORT, "aborted"},
    {E_FAIL, "failed (the host lacks the service asked for, or the operation failed without a"
             " reason; see the messages above)"},
    {E_UNEXPECTED, "unexpected failure (the store or object is not open)"},
    {E_ACCESSDENIED, "access denied (a read-only property, or no right to the file or"
                     " property)"},
    {E_HANDLE, "invalid handle"},
    {E_OUTOFMEMORY, "out of memory"},
    {E_INVALIDARG, "invalid argument"},
    {CLASS_E_NOAGGREGATION, "the class cannot be aggregated"},
    {CLASS_E_CLASSNOTAVAILABLE, "the module does not provide the class"},
    {CLASS_E_NOTLICENSED, "the class is not licensed"},
    {REGDB_E_READREGDB, "the registry could not be read"},
    {REGDB_E_WRITEREGDB, "the registry could not be written"},
    {REGDB_E_KEYMISSING, "a registry key is missing"},
    {REGDB_E_INVALIDVALUE, "a registry value is invalid"},
    {REGDB_E_CLASSNOTREG, "the class is not registered (run register, or check --extension)"},
    {REGDB_E_IIDNOTREG, "the interface is not registered"},
    {CO_E_NOTINITIALIZED, "the object runtime is not initialised"},
    {CO_E_CLASSSTRING, "not a valid class id or name"},
    {CO_E_DLLNOTFOUND, "the registered module could not be loaded (missing file or library)"},
    {CO_E_ERRORINDLL, "the registered module is damaged or lacks its entry points"},
    {CONNECT_E_NOCONNECTION, "no such connection"},
    {CONNECT_E_ADVISELIMIT, "too many connections"},
    {CONNECT_E_CANNOTCONNECT, "the connection was refused"},
    {DISP_E_UNKNOWNINTERFACE, "unknown interface"},
    {DISP_E_MEMBERNOTFOUND, "no such property or method"},
    {DISP_E_PARAMNOTFOUND, "a parameter is missing"},
    {DISP_E_TYPEMISMATCH, "a value of the wrong type"},
    {DISP_E_UNKNOWNNAME, "unknown name"},
    {DISP_E_NONAMEDARGS, "named arguments are not supported"},
    {DISP_E_BADVARTYPE, "a value of an unsupported type"},
    {DISP_E_EXCEPTION, "the object raised an error"},
    {DISP_E_OVERFLOW, "a value out of range"},
    {DISP_E_BADINDEX, "an index out of range"},
    {DISP_E_UNKNOWNLCID, "unknown locale"},
    {DISP_E_ARRAYISLOCKED, "the array is locked"},
    {DISP_E_BADPARAMCOUNT, "the wrong number of parameters"},
    {DISP_E_PARAMNOTOPTIONAL, "a required parameter is missing"},
    {TYPE_E_ELEMENTNOTFOUND, "no such element in the type information"},
    {STG_E_INVALIDFUNCTION, "not supported by the store"},
    {STG_E_FILENOTFOUND, "not found (the store has no such document or stream, or the data set"
                         " was never saved)"},
    {STG_E_PATHNOTFOUND, "path not found"},
    {STG_E_TOOMANYOPENFILES, "too many open files"},
    {STG_E_ACCESSDENIED, "access denied (you do not hold the check-out, or you may not write,"
                         " or read, the store)"},
    {STG_E_INVALIDHANDLE, "invalid handle"},
    {STG_E_INSUFFICIENTMEMORY, "out of memory"},
    {STG_E_INVALIDPOINTER, "a required pointer was null"},
    {STG_E_NOMOREFILES, "no more entries"},
    {STG_E_DISKISWRITEPROTECTED, "the medium is write-protected"},
    {STG_E_SEEKERROR, "seek error"},
    {STG_E_WRITEFAULT, "the store could not be written (an I/O error, or its lock could not be"
                       " taken)"},
    {STG_E_READFAULT, "the store could not be read (an I/O error, or its file cannot be opened)"},
    {STG_E_SHAREVIOLATION, "the item is in use by another process"},
    {STG_E_LOCKVIOLATION, "the store is locked by another process (try again)"},
    {STG_E_FILEALREADYEXISTS, "it exists already"},
    {STG_E_INVALIDPARAMETER, "invalid parameter"},
    {STG_E_MEDIUMFULL, "the disk is full, or the data is larger than the store keeps"},
    {STG_E_INVALIDHEADER, "invalid header"},
    {STG_E_INVALIDNAME, "invalid name (empty, or longer than the store keeps)"},
    {STG_E_UNKNOWN, "unknown store error"},
    {STG_E_UNIMPLEMENTEDFUNCTION, "not implemented by the store (or its SQLite keeps smaller"
                                  " rows than the host needs)"},
    {STG_E_INVALIDFLAG, "invalid mode or flag"},
    {STG_E_INUSE, "in use"},
    {STG_E_NOTCURRENT, "the data set changed since this process read it (another process saved"
                       " a newer version, created or removed it)"},
    {STG_E_REVERTED, "the object was closed or reverted"},
    {STG_E_CANTSAVE, "cannot save"},
    {STG_E_DOCFILECORRUPT, "the stored data is damaged (or the store file is not a regular file"
                           " or not a store)"},
    {GDX_E_ITEMNOTFOUND, "the store holds no such item (no data set yet)"},
    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "file not found"},
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "path not found"},
    {HRESULT_FROM_WIN32(ERROR_INVALID_DATA), "invalid data"},
    {HRESULT_FROM_WIN32(ERROR_BADDB), "the registry file is damaged"},
    {HRESULT_FROM_WIN32(ERROR_BADKEY), "invalid registry key"},
    {HRESULT_FROM_WIN32(ERROR_CANTOPEN), "the file could not be opened (or its lock taken)"},
    {HRESULT_FROM_WIN32(ERROR_CANTREAD), "the file could not be read"},
    {HRESULT_FROM_WIN32(ERROR_CANTWRITE), "the file could not be written"},
    {HRESULT_FROM_WIN32(ERROR_KEY_DELETED), "the registry key was deleted"},
    // The manager's answers to a password change.
    {ZAR_E_NO_PASSWORD_RIGHT, "no right to change that password"},
    {ZAR_E_DATA_SET_NOT_CHECKED_OUT, "the data set is checked out elsewhere, or could not be"
                                     " checked out here"},
    {ZAR_E_PASSWORD_CHANGE_FAILED, "the password could not be changed (see the messages"
                                   " above)"},
    {ZAR_E_UNKNOWN_USER, "unknown user"},
    // The account service's codes.
    {HRESULT_FROM_WIN32(86), "wrong password"},
    {HRESULT_FROM_WIN32(183), "it exists already"},
    {HRESULT_FROM_WIN32(1317), "no such account"},
    {HRESULT_FROM_WIN32(1325), "the password does not meet the rules"},
    {HRESULT_FROM_WIN32(1326), "unknown account or wrong password"},
    {HRESULT_FROM_WIN32(1355), "no such domain"},
};

}  // namespace

// Builds the message by scanning the table in order and stopping at the first matching code, so if
// a code ever appeared twice only the first entry's text would be used. The scan costs at most one
// comparison per entry, about ninety; callers reach this only on an error path.
std::string ResultText(HRESULT hr) {
  char code[16];
  // The cast to unsigned prints a failure code as eight hex digits rather than a negative number;
  // "0x" plus eight digits and the null need 11 of the 16 bytes. For example, E_FAIL gives "failed
  // (...) (0x80004005)".
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  for (const KnownResult& known : kKnownResults) {
    // The known text comes first and the code follows in parentheses, e.g. "out of memory
    // (0x8007000E)".
    if (known.code == hr) return std::string(known.text) + " (" + code + ")";
  }
  // A code not in the table, such as the success code S_FALSE, reads "error 0x00000001".
  return std::string("error ") + code;
}
