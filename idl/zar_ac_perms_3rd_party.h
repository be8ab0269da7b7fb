// IZARACPerms3rdParty: a group's fifty numbered permission levels for custom projects. What
// each level means is up to the installation, whose custom-project ini file names them.
#pragma once

#include "platform/automation/idispatch.h"

// Calls X(N) for the properties OCPerms1 to OCPerms50 in dispatch-id order (OCPermsN has id N).
#define GATRIX_OC_PERMS(X)                                       \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10)      \
  X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) \
  X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) \
  X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) \
  X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50)

struct IZARACPerms3rdParty : IDispatch {
  GATRIX_IID(0xE0EC1350, 0x53F1, 0x11D2, 0x9F, 0xD0, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D);
  // Each level is read and written as it is: no range is checked.
#define GATRIX_OC_PERMS_ACCESSORS(N)               \
  virtual HRESULT get_OCPerms##N(LONG* value) = 0; \
  virtual HRESULT put_OCPerms##N(LONG value) = 0;
  GATRIX_OC_PERMS(GATRIX_OC_PERMS_ACCESSORS)
#undef GATRIX_OC_PERMS_ACCESSORS
};
