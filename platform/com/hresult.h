// HRESULT and Win32 result codes used at the COM boundary, with the usual tests. The values are
// the documented ones so that logs and stored codes read the same as anywhere else.
#pragma once

#include "platform/com/types.h"

// Reinterprets the unsigned bit pattern as the signed HRESULT, so codes can be written as they
// appear in logs.
constexpr HRESULT MakeHresult(uint32_t bits) { return static_cast<HRESULT>(bits); }
// The sign bit is the severity: any value with bit 31 clear, S_FALSE included, counts as success.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Facility numbers that MAKE_HRESULT shifts into bit 16 and up.
inline constexpr uint32_t FACILITY_ITF = 4;
inline constexpr uint32_t FACILITY_WIN32 = 7;
// Packs severity into bit 31, the facility from bit 16 and the low 16 bits of `code`; bits of
// `code` above 15 are dropped.
constexpr HRESULT MAKE_HRESULT(uint32_t severity, uint32_t facility, uint32_t code) {
  return static_cast<HRESULT>((severity << 31) | (facility << 16) | (code & 0xFFFF));
}
// Zero and values that already look negative pass through unchanged, so ERROR_SUCCESS maps to S_OK
// and an HRESULT given twice is not wrapped again; otherwise ERROR_INVALID_PARAMETER, 87 or 0x57,
// becomes 0x80070057, which is E_INVALIDARG.
constexpr HRESULT HRESULT_FROM_WIN32(uint32_t error) {
  return static_cast<int32_t>(error) <= 0 ? static_cast<HRESULT>(error)
                                          : MAKE_HRESULT(1, FACILITY_WIN32, error);
}

// S_FALSE is a success code, so callers that only test SUCCEEDED treat it like S_OK; the
// connection-point enumerator answers it for a short Next or Skip.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
inline constexpr HRESULT E_ABORT = MakeHresult(0x80004004);
inline constexpr HRESULT E_FAIL = MakeHresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
// The 0x8007 codes are Win32 errors in FACILITY_WIN32: 0x80070005 is
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), and E_HANDLE, E_OUTOFMEMORY and E_INVALIDARG likewise
// wrap ERROR_INVALID_HANDLE (6), ERROR_OUTOFMEMORY (14, 0x0E) and ERROR_INVALID_PARAMETER (87,
// 0x57).
inline constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005);
inline constexpr HRESULT E_HANDLE = MakeHresult(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);

// Class factory failures, whose 0x8004 prefix puts them in FACILITY_ITF (4), like the registry,
// CO_E and CONNECT_E groups below.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
inline constexpr HRESULT CLASS_E_NOTLICENSED = MakeHresult(0x80040112);

inline constexpr HRESULT REGDB_E_READREGDB = MakeHresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151);
inline constexpr HRESULT REGDB_E_KEYMISSING = MakeHresult(0x80040152);
inline constexpr HRESULT REGDB_E_INVALIDVALUE = MakeHresult(0x80040153);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
inline constexpr HRESULT REGDB_E_IIDNOTREG = MakeHresult(0x80040155);

inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeHresult(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9);

inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHresult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHresult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHresult(0x80040202);

// Automation results; their 0x8002 prefix is facility 2.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeHresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHresult(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = MakeHresult(0x8002000C);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHresult(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHresult(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHresult(0x8002802B);

// Storage and stream results, facility 3. STG_E_INVALIDPARAMETER shares its low bits 0x57 with
// E_INVALIDARG but is a different code, so compare whole values and never just the low 16 bits.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeHresult(0x80030003);
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = MakeHresult(0x80030004);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005);
inline constexpr HRESULT STG_E_INVALIDHANDLE = MakeHresult(0x80030006);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009);
inline constexpr HRESULT STG_E_NOMOREFILES = MakeHresult(0x80030012);
inline constexpr HRESULT STG_E_DISKISWRITEPROTECTED = MakeHresult(0x80030013);
inline constexpr HRESULT STG_E_SEEKERROR = MakeHresult(0x80030019);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHresult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001E);
inline constexpr HRESULT STG_E_SHAREVIOLATION = MakeHresult(0x80030020);
inline constexpr HRESULT STG_E_LOCKVIOLATION = MakeHresult(0x80030021);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeHresult(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHresult(0x800300FC);
inline constexpr HRESULT STG_E_UNKNOWN = MakeHresult(0x800300FD);
inline constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MakeHresult(0x800300FE);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHresult(0x800300FF);
inline constexpr HRESULT STG_E_INUSE = MakeHresult(0x80030100);
inline constexpr HRESULT STG_E_NOTCURRENT = MakeHresult(0x80030101);
inline constexpr HRESULT STG_E_REVERTED = MakeHresult(0x80030102);
inline constexpr HRESULT STG_E_CANTSAVE = MakeHresult(0x80030103);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHresult(0x80030109);

// Win32 error codes (registry and file functions answer these, not HRESULTs).
inline constexpr LONG ERROR_SUCCESS = 0;
// Plain positive numbers, not HRESULTs: pass them through HRESULT_FROM_WIN32 before a COM method
// answers them, for example ERROR_FILE_NOT_FOUND (2) becomes 0x80070002.
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_CANTOPEN = 1011;
inline constexpr LONG ERROR_CANTREAD = 1012;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
