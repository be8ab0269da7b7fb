// The host's projects extension. This host has no projects yet: every project has no groups and
// no project can be found, so the extension grants what it grants without project limits.
#pragma once

#include "hostapi/gdx_projects.h"
#include "platform/com/com_object.h"

class GdxProjects final : public ComObject<GdxProjects, IGdxProjects> {
 public:
  HRESULT GetProjectGroups(BSTR project_key, BSTR project_name, LONG max_count, LONG* count,
                           IUnknown** groups) override;
  HRESULT GetProject(BSTR project_key, BSTR project_name, IUnknown** project) override;
};
