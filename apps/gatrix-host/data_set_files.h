// What the host-only data-set commands (export, import) share: where the access-control data
// set lives in the store, the names of its four streams in their order, and the login object
// those commands and `audit` open over the home's store without loading the extension.
#pragma once

#include <string>

#include "apps/gatrix-host/command.h"
#include "host/gdx_local.h"
#include "platform/com/com_ptr.h"

inline constexpr const char* kDataSetFolder = "Access Control Settings";
inline constexpr const char* kDataSetDocument = "Settings";
// Also the names of the files that hold them outside the store.
inline constexpr const char* kDataSetStreams[] = {"Groups", "Users", "ACProperties",
                                                  "Workstations"};

// The name the store records check-outs under for this machine.
std::string HostMachineName();

// The login object of the home's store for --user on this machine; false with a message.
bool OpenHostStore(const HostOptions& options, ComPtr<GdxLocal>* local, std::string* error);

// "0x8003000D" for messages.
std::string HresultText(HRESULT hr);
