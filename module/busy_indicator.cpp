/*
 * Turns the host's busy indicator on in the constructor and off in the destructor. The pointer is
 * kept only when the framework handed it over with S_OK.
 */
#include "module/busy_indicator.h"

#include "hostapi/host_framework.h"
#include "module/extension_module.h"

HostBusyIndicator::HostBusyIndicator() {
  IHostFramework* framework = ExtensionHostFramework();
  if (framework == nullptr || framework->GetBusyIndicator(&busy_) != S_OK) busy_ = nullptr;
  if (busy_ != nullptr) busy_->SetBusy(1);
}

HostBusyIndicator::~HostBusyIndicator() {
  if (busy_ != nullptr) busy_->SetBusy(0);
}
