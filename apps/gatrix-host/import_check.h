// The check `import` makes before it commits: the stream files are read by the extension's own
// readers, in a stand-alone manager over a private temporary store that holds nothing but them,
// so that bytes the extension cannot read never become the data set. The home's store and
// registry are only read.
#pragma once

#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "host/store_project.h"

// Loads `streams` (the data set's four, in their order) as the data set of a temporary store:
// Groups alone first, then Groups and Users, and so on, so that the first load whose readers
// report damage names the stream it added last. True with `*unreadable` empty when every load
// read whole, or naming that stream; false with a message when the check itself could not run.
bool FindUnreadableStream(const HostOptions& options, const std::vector<StoredStream>& streams,
                          std::string* unreadable, std::string* error);
