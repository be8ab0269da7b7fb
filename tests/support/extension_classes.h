// Makes the extension's own classes creatable in a test process, as a host that registered the
// extension would: every class of the object map that is built, under its CLSID and ProgID.
// A test may then replace one class with a double (ReplaceExtensionClass).
//
//   ExtensionClasses classes;  // registered until it goes out of scope
#pragma once

#include <vector>

#include "module/object_map.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"

class ExtensionClasses {
 public:
  ExtensionClasses() {
    for (const ObjectMapEntry& entry : ObjectMap()) {
      if (entry.creator == nullptr) continue;
      if (Register(entry.clsid, entry.creator, entry.prog_id)) registered_.push_back(entry.clsid);
    }
  }
  ~ExtensionClasses() {
    for (const CLSID& clsid : registered_) RevokeClassFactory(clsid);
  }
  ExtensionClasses(const ExtensionClasses&) = delete;
  ExtensionClasses& operator=(const ExtensionClasses&) = delete;

  // Puts `creator` in the place of the class (or adds it); revoked with the others.
  void Replace(REFCLSID clsid, ClassCreator creator) {
    RevokeClassFactory(clsid);
    if (Register(clsid, creator, nullptr)) registered_.push_back(clsid);
  }
  // Takes the class away, so that creating it fails as for a class that is not registered.
  void Remove(REFCLSID clsid) { RevokeClassFactory(clsid); }

 private:
  static bool Register(REFCLSID clsid, ClassCreator creator, const char* prog_id) {
    ComPtr<IClassFactory> factory;
    if (FAILED(ClassFactory::Create(creator, IID_IClassFactory,
                                    factory.ReleaseAndGetVoidAddress()))) {
      return false;
    }
    return SUCCEEDED(RegisterClassFactory(clsid, factory.Get(), prog_id));
  }

  std::vector<CLSID> registered_;
};
