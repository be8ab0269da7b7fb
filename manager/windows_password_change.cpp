/*
 * Changes a Windows account's password in steps, each of which can refuse. The new password must
 * pass CheckNewPasswordPolicy, and the account service must offer INTAuthentication2. The domain's
 * minimum age must have passed since the last change, and only then is ChangePassword called. With
 * show set, an age refusal is shown in hours. A service error is shown as the service's own text
 * when it gave some, and as its error number otherwise.
 */
#include "manager/windows_password_change.h"

#include <cstdint>
#include <string>

#include "manager/password_change_boxes.h"
#include "manager/password_change_core.h"
#include "module/resource_strings.h"
#include "platform/com/com_ptr.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

constexpr LONG kSecondsPerHour = 3600;

// The minimum age of the domain's passwords and the age of the account's, in seconds. A rule
// that cannot be read, and a minimum of 0, is no rule: the change itself then decides.
bool ChangedTooRecently(INTAuthentication2* accounts, BSTR domain, BSTR user, LONG* min_age) {
  // The length, maximum age and history values are filled by the call but not used; only the
  // minimum age matters here.
  LONG min_length = 0;
  LONG max_age = 0;
  LONG history_length = 0;
  *min_age = 0;
  if (FAILED(accounts->GetDomainPasswordPolicy(domain, &min_length, &max_age, min_age,
                                               &history_length))) {
    *min_age = 0;
    return false;
  }
  if (*min_age <= 0) return false;
  LONG never_expires = 0;
  DATE last_changed = 0;
  LONG age = 0;
  // An account age that cannot be read does not block the change.
  if (FAILED(accounts->GetAccountPasswordInfo(user, domain, &never_expires, &last_changed, &age))) {
    return false;
  }
  // An age equal to the minimum still counts as too recent. For example, a minimum of 86400 with
  // an age of 86400 is refused.
  return age <= *min_age;
}

}  // namespace

bool ChangeWindowsPassword(BSTR domain, BSTR user, BSTR old_password, BSTR new_password,
                           bool show, HWND owner, IZARGatrix* manager,
                           INTAuthentication* accounts, bool* too_soon) {
  *too_soon = false;
  if (manager == nullptr || accounts == nullptr) return false;
  if (!CheckNewPasswordPolicy(new_password, manager, show, owner)) return false;
  ComPtr<INTAuthentication2> service;
  // The change needs the extended interface. A service without it fails without any box being
  // shown.
  if (FAILED(ComQuery(accounts, &service)) || !service) return false;

  LONG min_age = 0;
  if (ChangedTooRecently(service.Get(), domain, user, &min_age)) {
    *too_soon = true;
    if (show) {
      // The minimum age is shown in whole hours, rounded down, so 5400 seconds shows as 1.
      ShowPasswordChangeWarning(owner,
                                FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_TOO_SOON),
                                                   {min_age / kSecondsPerHour}));
    }
    return false;
  }

  Bstr error_text;
  LONG error_value = 0;
  const HRESULT changed = service->ChangePassword(domain, user, old_password, new_password,
                                                  error_text.Out(), &error_value);
  if (SUCCEEDED(changed)) return true;
  if (show) {
    ShowPasswordChangeWarning(
        owner, error_text.Length() != 0
                   ? FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_WINDOWS_TEXT),
                                        {error_text.View()})
                   : FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_WINDOWS_ERROR),
                                        {error_value}));
  }
  return false;
}
