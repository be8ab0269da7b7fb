/*
 * Formats the new GUID with braces, drops the first and last characters and lowers its ASCII
 * letters; the text is written only after the GUID is made.
 */
#include "util/guid_string.h"

#include "platform/com/hresult.h"
#include "platform/com/task_memory.h"
#include "platform/text/ascii_case.h"

LONG NewGuidString(std::string* text, GUID* guid) {
  GUID made{};
  if (FAILED(CoCreateGuid(&made))) return RPC_S_UUID_NO_ADDRESS;
  if (guid != nullptr) *guid = made;
  const std::string braced = FormatGuid(made);
  *text = LowerAscii(std::string_view(braced).substr(1, braced.size() - 2));
  return RPC_S_OK;
}
