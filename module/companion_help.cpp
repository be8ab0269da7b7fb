/*
 * Gets the help service from the host framework and has it show a companion topic. It succeeds
 * even when topic 0 means nothing is shown.
 */
#include "module/companion_help.h"

#include "hostapi/help.h"

HRESULT ShowCompanionHelp(IHostFramework* framework, BSTR help_file, LONG topic) {
  IZARHelp* help = nullptr;  // not counted: the framework object keeps it
  if (framework == nullptr || framework->GetHelp(&help) != S_OK || help == nullptr) {
    return E_FAIL;
  }
  if (topic != 0) help->ShowCompanionTopic(help_file, topic);
  return S_OK;
}
