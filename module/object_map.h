// The object map: the 32 classes the extension registers and hands out class objects for, in
// registration order, with everything registration and creation need to know about each.
#pragma once

#include <span>

#include "platform/com/class_factory.h"
#include "platform/com/guid.h"

enum class RegistrationForm {
  // ProgIDs "<class>.<class>.1" and "<class>.<class>"; the version-independent key has CurVer.
  kClassPrefix,
  // ProgIDs "Gatrix.<class>.1" and "Gatrix.<class>"; the version-independent key also has
  // CLSID, and the class key names the type library unless the entry says otherwise.
  kGatrixPrefix,
};

struct ObjectMapEntry {
  const char* class_name;
  CLSID clsid;
  const char* prog_id;
  const char* version_independent_prog_id;
  int script_id;  // the registration script the class's keys come from
  RegistrationForm form;
  bool names_type_library;  // the class key has the TypeLib value
  bool aggregatable;
  // Null while the class is not built: it stays registered, but its class object is refused
  // with CLASS_E_CLASSNOTAVAILABLE.
  ClassCreator creator;
};

std::span<const ObjectMapEntry> ObjectMap();

// The entry of `clsid`, null when the map has none.
const ObjectMapEntry* FindObjectMapEntry(REFCLSID clsid);

// What makes the class of `clsid` in process, with the map's rules (no creator:
// CLASS_E_CLASSNOTAVAILABLE), whatever the registry or the process's class table hold for it;
// null when the map has no such class. The extension makes its own objects through it.
ClassCreator FindObjectMapCreator(REFCLSID clsid);

// A class object for the entry: a class factory that refuses an outer object with
// CLASS_E_NOAGGREGATION unless the entry is aggregatable. CLASS_E_CLASSNOTAVAILABLE when the
// entry has no creator.
HRESULT GetObjectMapClassObject(const ObjectMapEntry& entry, REFIID riid, void** object);
