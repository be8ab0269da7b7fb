/*
 * Finds the manager through the extension list and asks its private interface for the check-out
 * state. The state is folded to 0, 1 or 2, and every failing step yields 0.
 */
#include "module/check_out_state.h"

#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/com/com_ptr.h"

int GetCheckOutState(IGdxExtensions* extensions) {
  if (extensions == nullptr) return 0;
  ComPtr<IUnknown> manager;
  if (FAILED(extensions->FindGdxExtension(CLSID_ZARGatrix, manager.GetAddressOf())) ||
      manager == nullptr) {
    return 0;
  }
  ComPtr<IZARGatrix_Priv> priv;
  if (FAILED(manager->QueryInterface(IZARGatrix_Priv::kIID, priv.ReleaseAndGetVoidAddress()))) {
    return 0;
  }
  LONG state = kCheckOutNoState;
  if (FAILED(priv->IsCheckedOut(&state))) return 0;
  if (state == kCheckOutByCurrentUser) return 1;
  // States 2, 3 and 4 fold to 2. Any other state that is not kCheckOutByCurrentUser folds to 0.
  if (state >= 2 && state <= 4) return 2;
  return 0;
}
