/*
 * Edits the plant-area list as one block of text that DoDataExchange ties to areas_. On OK, the
 * text is read back and cleaned. Too many names is refused with a warning. If a name was cut, the
 * cleaned text is shown again with a warning, and the dialog stays open both times. Only a clean
 * list ends the dialog, with result_ set to the sorted names.
 */
#include "settings/plant_areas_dialog.h"

#include <utility>

#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "platform/ui/data_exchange.h"
#include "resources/ids.h"
#include "settings/settings_text_cleaning.h"

PlantAreasDlg::PlantAreasDlg(std::string areas, HWND parent)
    : Dialog(kTemplateId, parent), areas_(std::move(areas)) {}

BOOL PlantAreasDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetLimitText(kAreas, 0);
  return TRUE;
}

void PlantAreasDlg::DoDataExchange(DataExchange& exchange) {
  ExchangeText(exchange, kAreas, areas_);
}

void PlantAreasDlg::OnOK() {
  // A failed exchange returns before any check, so the dialog stays open.
  if (!UpdateData(TRUE)) return;
  CleanedPlantAreas cleaned = CleanPlantAreas(areas_);
  const std::string caption = LoadResourceString(IDS_PLANT_AREAS_CAPTION);
  // Too many names is told first and leaves the text as typed: cleaning it would not help.
  if (cleaned.names.GetSize() > kPlantAreasMost) {
    MessageBox(GetSafeHwnd(),
               FormatResourceText(LoadResourceString(IDS_PLANT_AREAS_TOO_MANY), {kPlantAreasMost}),
               caption, MB_OK | MB_ICONWARNING);
    return;
  }
  // The cleaned text keeps every line, the empty ones too, so only the cut names change what the
  // person sees.
  if (cleaned.cut) {
    areas_ = std::move(cleaned.text);
    UpdateData(FALSE);
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_PLANT_AREA_CUT), caption,
               MB_OK | MB_ICONWARNING);
    return;
  }
  // result_ is set only here. For example, "b\r\nA\r\na" sorts stably to A, a, b, drops "a" as a
  // duplicate of "A", and gives "A\r\nb\r\n".
  result_ = SortedPlantAreas(std::move(cleaned.names));
  EndDialog(IDOK);
}
