// The host's projects extension: the projects kept in the host's store (a key, letter case
// ignored, and a name) and the data-set workstation groups each project is restricted to, by
// GUID in the project's order. A project found by GetProject answers IGdxProjectWorkstations
// with the manager's own group objects for those GUIDs; the manager is looked up in the host's
// extension list at each use. The data-set groups of a project are the committed "Groups" stream
// of its store item "Projects"/KEY, which the project's Groups node writes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_projects.h"
#include "platform/com/com_object.h"

class StoreDatabase;

// Where a project's data-set groups live in the store: the item named by the project's key.
inline constexpr char kProjectsFolder[] = "Projects";
inline constexpr char kProjectGroupsStream[] = "Groups";

struct HostProject {
  std::string key;
  std::string name;
};

class GdxProjects final : public ComObject<GdxProjects, IGdxProjects> {
 public:
  static HRESULT Create(std::shared_ptr<StoreDatabase> database, ComPtr<GdxProjects>* projects);

  // The list the manager is found in, not held (it holds this object); null forgets it.
  void SetExtensions(IGdxExtensions* extensions) { extensions_ = extensions; }

  // STG_E_FILEALREADYEXISTS when a project has the key (letter case ignored); E_INVALIDARG
  // for an empty key.
  HRESULT AddProject(const HostProject& project);
  // Every project, by key.
  HRESULT ListProjects(std::vector<HostProject>* projects);
  // S_FALSE when no project has the key.
  HRESULT FindProject(std::string_view key, HostProject* project);
  // The project's workstation-group GUIDs in order; S_FALSE when there is no such project.
  HRESULT ReadWorkstationGroups(std::string_view key, std::vector<GUID>* groups);
  // Replaces them (a GUID given twice is kept once, at its first place); S_FALSE, nothing
  // written, when there is no such project.
  HRESULT WriteWorkstationGroups(std::string_view key, const std::vector<GUID>& groups);

  // The manager's workstation groups whose GUIDs are `guids`, one entry per GUID in that
  // order; the entry of a GUID that names no group is null. E_FAIL when no manager can be
  // asked.
  HRESULT ManagerWorkstationGroups(const std::vector<GUID>& guids,
                                   std::vector<ComPtr<IUnknown>>* groups);

  // The GUIDs of the project's committed groups stream, in stored order. S_FALSE (none) when
  // the project has no committed item yet; E_FAIL when there is no such project or the bytes
  // are not a groups stream.
  HRESULT ReadProjectGroups(std::string_view key, std::vector<GUID>* groups);

  // IGdxProjects
  // The manager's groups named by ReadProjectGroups, each once, in stored order, in the array
  // contract of the manager's lists (the count, and nothing written but ZAR_E_ARRAY_FULL when
  // they do not fit); a project without an item has the administrators group alone, as a new
  // project's Groups node starts with it.
  HRESULT GetProjectGroups(BSTR project_key, BSTR project_name, LONG max_count, LONG* count,
                           IUnknown** groups) override;
  // The project with the key (the name is not looked at); E_FAIL (project null) for none.
  HRESULT GetProject(BSTR project_key, BSTR project_name, IUnknown** project) override;

 private:
  // The manager in the host's extension list; E_FAIL when there is none to ask.
  template <typename Manager>
  HRESULT FindManager(ComPtr<Manager>* manager);

  std::shared_ptr<StoreDatabase> database_;
  IGdxExtensions* extensions_ = nullptr;
};
