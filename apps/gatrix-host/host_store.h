// The home's store as the host's commands open it: the machine name check-outs are recorded
// under, and the login object over the store for --user without the extension (audit, export,
// import).
#pragma once

#include <string>

#include "apps/gatrix-host/command.h"
#include "host/gdx_local.h"
#include "platform/com/com_ptr.h"

// This machine's host name; "localhost" when it cannot be read.
std::string HostMachineName();

// The login object of the home's store for --user on this machine; false with a message.
bool OpenHostStore(const HostOptions& options, ComPtr<GdxLocal>* local, std::string* error);

// "0x8003000D" for messages.
std::string HresultText(HRESULT hr);
