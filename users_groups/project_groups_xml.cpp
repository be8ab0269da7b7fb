#include "users_groups/project_groups_xml.h"

HRESULT WriteProjectGroupsXml(IUnknown*, const std::vector<GUID>&) { return E_NOTIMPL; }

HRESULT ReadProjectGroupsXml(IUnknown*, std::vector<GUID>* groups) {
  if (groups) groups->clear();
  return E_NOTIMPL;
}
