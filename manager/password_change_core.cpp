#include "manager/password_change_core.h"

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_password_results.h"
#include "idl/zar_user_password_check.h"
#include "manager/gatrix_manager.h"
#include "manager/password_policy.h"
#include "manager/user_name_view.h"

bool CheckNewPasswordPolicy(BSTR candidate, IUnknown* manager, bool show, HWND owner) {
  ComPtr<IZARGatrix_Priv> priv;
  if (manager == nullptr || FAILED(ComQuery(manager, &priv)) || !priv) return false;
  LONG minimum = 0;
  if (FAILED(priv->GetMinimumPasswordLength(&minimum))) minimum = 0;
  int auth_type = kAuthTypeOwnUserList;
  if (FAILED(priv->GetSecurityProvider2(&auth_type))) auth_type = kAuthTypeOwnUserList;
  const PasswordPolicy policy(UnitsOf(candidate));
  if (policy.ExceedsMaxLength(show, owner) || policy.HasInvalidCharacters(show, owner)) {
    return false;
  }
  return auth_type != kAuthTypeOwnUserList ||
         !policy.IsTooShort(static_cast<int>(minimum), show, owner);
}

HRESULT ZARGatrix::SetUserPassword(BSTR user, BSTR password, bool show) {
  // Asked rather than taken from the flag, which only a check-out query keeps up to date.
  const bool was_mine = QueryCheckOutState() == kCheckOutByCurrentUser;
  if (!was_mine && FAILED(CheckOut())) return ZAR_E_DATA_SET_NOT_CHECKED_OUT;
  LONG state = kCheckOutNoState;
  IsCheckedOut(&state);
  if (state != kCheckOutByCurrentUser) return ZAR_E_DATA_SET_NOT_CHECKED_OUT;

  HRESULT changed = ZAR_E_UNKNOWN_USER;
  ComPtr<IZARACUserObj> record;
  if (FindUserByName(user, record.GetAddressOf()) == S_OK && record) {
    ComPtr<IZARUserPasswordCheck> setter;
    // A record of another class knows no quiet setter: its own put_Password decides.
    changed = SUCCEEDED(ComQuery(record.Get(), &setter)) && setter
                  ? setter->SetNewPassword(password, show ? VARIANT_TRUE : VARIANT_FALSE)
                  : record->put_Password(password);
  }
  // The data set is written and given back whatever the change did; their failures come first.
  if (FAILED(SaveDataSet())) return E_FAIL;
  if (!was_mine) {
    if (HRESULT checked_in = CheckIn(); FAILED(checked_in)) return checked_in;
  }
  return FAILED(changed) ? changed : S_OK;
}
