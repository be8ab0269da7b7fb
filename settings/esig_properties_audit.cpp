// The audit entries that the approval-group configuration has written on its behalf.
#include <bit>

#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "settings/esig_properties.h"
#include "settings/esig_value_names.h"

namespace {

// Bit 1 is approver 1, bit 2 approver 2; a value without a bit of 1 or above names approver 0.
LONG ApproverNumber(LONG approver_bit) {
  if (approver_bit < 1) return 0;
  return std::bit_width(static_cast<uint32_t>(approver_bit));
}

}  // namespace

HRESULT ZARGatrixESigProperties::AuditApprovalGroupChange(LONG action_bit, LONG approver_bit,
                                                          BSTR previous_group, BSTR new_group) {
  ModuleStateScope scope(ExtensionModuleState());
  Audit(FormatResourceText(LoadResourceString(IDS_AUDIT_APPROVAL_GROUP),
                           {ApproverNumber(approver_bit), ApprovalActionName(action_bit),
                            static_cast<const char16_t*>(previous_group),
                            static_cast<const char16_t*>(new_group)}));
  return S_OK;
}
