// One page of the Windows account picker: the accounts of the local computer or of the domain,
// listed the first time the page is shown. Only names a user name can hold are offered; the
// page remembers that it left others out, so the picker can say so.
#pragma once

#include <string>

#include "hostapi/nt_authentication.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/dialog.h"

class NTAccountPickerDlg;

class NTAccountPage : public Dialog {
 public:
  static constexpr UINT kTemplateId = 222;
  static constexpr UINT kAccounts = 1122;

  enum class Mode { kLocalComputer = 0, kDomain = 1 };

  // Asks the service for the page's name (and the domain's server); `result()` tells whether it
  // answered. `picker` takes the page's double-clicks and may be null.
  NTAccountPage(INTAuthentication* accounts, Mode mode, NTAccountPickerDlg* picker);

  // A failure means the page has nothing to offer and the picker drops it.
  HRESULT result() const { return result_; }
  // The computer's or the domain's name: the authority of the accounts the page lists.
  const std::string& name() const { return name_; }
  bool filled() const { return filled_; }
  bool skipped_names() const { return skipped_names_; }

  // Lists the accounts anew; the page counts as filled unless the listing failed, and the list
  // shows only then. Answers the listing's result.
  HRESULT Fill();

 protected:
  void OnDblClk(UINT id) override;

 private:
  ComPtr<INTAuthentication> accounts_;
  Mode mode_;
  NTAccountPickerDlg* picker_;
  std::string name_;
  std::string server_;
  HRESULT result_ = E_FAIL;
  bool skipped_names_ = false;
  bool filled_ = false;
};
