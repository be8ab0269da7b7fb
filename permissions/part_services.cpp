/*
 * Finds the manager and the library storage through the host's local login service, and finds a
 * manager group by GUID. Ensure returns at once when both are already known. After a partial
 * lookup it keeps what it found and only looks up the missing one on the next call.
 */
#include "permissions/part_services.h"

#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_guid_identification.h"

bool PartServices::Ensure(IHostFramework* framework) {
  if (manager && library) return true;
  if (framework == nullptr) return false;
  IZARFrameWorkSink* sink = nullptr;  // not counted: the framework object keeps it
  if (framework->GetFrameWorkSink(&sink) != S_OK || sink == nullptr) return false;
  ComPtr<IUnknown> login;
  if (FAILED(sink->FindService(kServiceGdxLocal, login.GetAddressOf())) || !login) return false;
  ComPtr<IGdxExtensions> extensions;
  if (FAILED(ComQuery(login.Get(), &extensions))) return false;
  // The library storage is an interface of the login object itself, while the manager is a
  // separate extension that the login object finds by class id.
  if (!library) ComQuery(login.Get(), &library);
  if (!manager) {
    ComPtr<IUnknown> found;
    if (SUCCEEDED(extensions->FindGdxExtension(CLSID_ZARGatrix, found.GetAddressOf())) && found) {
      ComQuery(found.Get(), &manager);
    }
  }
  return manager && library;
}

// Returns the first match as a raw pointer taken from the vector, without adding a reference, so
// it stays valid only while `groups` holds that group.
IZARACGroupObj* FindPartGroup(const std::vector<ComPtr<IZARACGroupObj>>& groups,
                              const GUID& guid) {
  for (const ComPtr<IZARACGroupObj>& group : groups) {
    ComPtr<IZARGUIDIdentification> identification;
    GUID wanted = guid;
    if (SUCCEEDED(ComQuery(group.Get(), &identification)) &&
        identification->IsEqualGUID(&wanted) == S_OK) {
      return group.Get();
    }
  }
  return nullptr;
}
