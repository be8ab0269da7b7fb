// The groups of a project as XML: one container element (string 2275) with one element per
// group (string 2276) holding the group's GUID in registry form.
#pragma once

#include <vector>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// Puts a new container listing `groups` in order below `node` (an XML node or document) in
// place of the containers there; on failure `node` is left as it was.
HRESULT WriteProjectGroupsXml(IUnknown* node, const std::vector<GUID>& groups);

// The GUIDs of the group elements below `node` (a document: all of it), in document order;
// elements whose text is no GUID are left out. S_OK when at least one group element was found,
// S_FALSE when none; a failure when `node` is no XML node or the search fails.
HRESULT ReadProjectGroupsXml(IUnknown* node, std::vector<GUID>* groups);
