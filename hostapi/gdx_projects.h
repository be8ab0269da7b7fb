// The host's projects: the groups of the data set that a project is restricted to, and a
// project's workstation groups. GdxProjects is a host extension found through IGdxExtensions.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

inline constexpr CLSID CLSID_GdxProjects = {
    0x4D07C322, 0x6C20, 0x11D1, {0xA7, 0x30, 0x00, 0xC0, 0xF0, 0x14, 0x84, 0x54}};

struct IGdxProjects : IUnknown {
  GATRIX_IID(0x5B592930, 0x3ADC, 0x11D3, 0x83, 0x0A, 0x00, 0x10, 0x5A, 0x12, 0x06, 0xDD);
  // Fills at most `max_count` counted group references into the caller's array `groups`; the
  // caller releases the `*count` it receives.
  virtual HRESULT GetProjectGroups(BSTR project_key, BSTR project_name, LONG max_count, LONG* count,
                                   IUnknown** groups) = 0;
  // E_FAIL (project null) when there is no such project.
  virtual HRESULT GetProject(BSTR project_key, BSTR project_name, IUnknown** project) = 0;
};

struct IGdxProjectWorkstations : IUnknown {
  GATRIX_IID(0x94655A2C, 0x01EA, 0x4E81, 0x9B, 0x44, 0x89, 0x9F, 0x5D, 0xC5, 0x2C, 0x72);
  virtual HRESULT GetWorkstationGroups(BSTR project_key, BSTR project_name, LONG max_count,
                                       LONG* count, IUnknown** groups) = 0;
};
