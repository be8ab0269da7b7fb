#include "host/gdx_projects.h"

HRESULT GdxProjects::GetProjectGroups(BSTR, BSTR, LONG max_count, LONG* count, IUnknown** groups) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  if (max_count < 0 || (max_count > 0 && groups == nullptr)) return E_INVALIDARG;
  return S_OK;
}

HRESULT GdxProjects::GetProject(BSTR, BSTR, IUnknown** project) {
  if (project == nullptr) return E_POINTER;
  *project = nullptr;
  return E_FAIL;
}
