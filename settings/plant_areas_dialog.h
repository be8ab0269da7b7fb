// The plant areas, one per line: names trimmed and bounded, at most 1200 of them; OK leaves
// them sorted ignoring case with duplicates dropped.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class PlantAreasDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 218;
  static constexpr UINT kAreas = 1108;

  explicit PlantAreasDlg(std::string areas, HWND parent = nullptr);

  // After OK: the sorted names, each followed by CR LF; empty before.
  const std::string& GetResult() const { return result_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& exchange) override;
  void OnOK() override;

 private:
  std::string areas_;
  std::string result_;
};
