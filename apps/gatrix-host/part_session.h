// A library part opened as a host opens one in its part tree: the part's record from the
// store, the manager started in framework mode (the part finds its services through the
// host's framework), one host object as the part's site and container, and the extension's
// part object initialised with the part's committed data. A change runs under the item's
// check-out rules (item_change.h).
#pragma once

#include <functional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "host/library_part_site.h"
#include "hostapi/library_parts.h"

struct PartView {
  const LibraryPart& record;
  IZARPart* part;
  LibraryPartSite& site;
  HGLOBAL data;  // the committed block the part was initialised with
};
using PartJob = std::function<int(PartView& view)>;

// Exit 1 after a message when the part is missing or cannot be opened; otherwise the job's
// exit code, a change counting as done only when that is 0.
int RunWithPart(const HostOptions& options, const char* command, const std::string& part_name,
                bool change, const PartJob& job);
