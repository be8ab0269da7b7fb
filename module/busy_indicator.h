// The host's busy indicator for a slow account listing: on while the object lives. Nothing
// happens without the module's host framework or its indicator.
#pragma once

struct IZARBusyIndicator;

class HostBusyIndicator {
 public:
  HostBusyIndicator();
  ~HostBusyIndicator();
  HostBusyIndicator(const HostBusyIndicator&) = delete;
  HostBusyIndicator& operator=(const HostBusyIndicator&) = delete;

 private:
  IZARBusyIndicator* busy_ = nullptr;  // not counted: the host framework object keeps it
};
