// An extension list whose only extension is a manager that notes each SetBadFile, for code that
// reads a data set without a host (fuzz targets, benchmarks). Nobody holds the data set, so
// deleting a stale group asks nothing.
//
//   ComPtr<BadFileManager> host;
//   BadFileManager::CreateObject(&host);
//   list->Initialize(nullptr, nullptr, host->extensions(), nullptr);
#pragma once

#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "platform/com/com_object.h"
#include "tests/support/manager_stubs.h"

class BadFileManager
    : public ComObject<BadFileManager, IGdxExtensions, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  int bad_file = 0;

  IGdxExtensions* extensions() { return this; }

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix) return E_FAIL;
    *extension = static_cast<IGdxExtensions*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT SetBadFile() override {
    ++bad_file;
    return S_OK;
  }
  HRESULT IsCheckedOut(LONG* state) override {
    *state = 0;
    return S_OK;
  }
  HRESULT InUndo(LONG* undo) override {
    *undo = 0;
    return S_OK;
  }
};
