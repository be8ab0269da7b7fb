// The fourteen runtime rights that the Orlith and operator-view interfaces both carry, after
// their runtime level and in the same order: one list, so the two vtables cannot drift apart.
#pragma once

#include "platform/automation/idispatch.h"

#define GATRIX_RUNTIME_RIGHTS(X)                                                             \
  X(RTWindowOpen) X(RTWindowClose) X(RTExitToEditor) X(RTExit) X(RTViewDb) X(RTViewAlarmLog) \
  X(RTViewDriverStatus) X(RTRightClicks) X(RTRuntimeHelp) X(RTViewLinks) X(RTLaunch)          \
  X(RTAccessRuntime) X(RTLaunchWithEdit) X(RTChangeData)

#define GATRIX_DECLARE_BOOLEAN_PROPERTY(Name)          \
  virtual HRESULT get_##Name(VARIANT_BOOL* value) = 0; \
  virtual HRESULT put_##Name(VARIANT_BOOL value) = 0;
