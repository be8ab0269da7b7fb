/*
 * Helpers shared by the workstation classes: the host framework's sink for a node with a window,
 * and audit writing that is skipped without an extension list. They also cover resource texts
 * filled with UTF-16 arguments, and a search for the first numbered name not yet taken.
 */
#include "workstations/node_services.h"

#include <vector>

#include "manager/audit_writer.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

ComPtr<IZARFrameWorkSink> FrameworkSinkFor(HWND window) {
  IHostFramework* framework = ExtensionHostFramework();
  if (window == nullptr || framework == nullptr) return nullptr;
  IZARFrameWorkSink* sink = nullptr;  // not counted: the framework object keeps it
  if (framework->GetFrameWorkSink(&sink) != S_OK) return nullptr;
  return ComPtr<IZARFrameWorkSink>(sink);
}

void WriteWorkstationsAudit(IGdxExtensions* extensions, std::string_view message, int title_id) {
  // Audit writing never holds up a change.
  if (extensions != nullptr) WriteAuditEntry(message, extensions, title_id, IDS_AUDIT_SOURCE);
}

std::string FormatText(int id, std::initializer_list<std::u16string_view> args) {
  // Each UTF-16 text becomes one FormatArg, in the order given.
  std::vector<FormatArg> values(args.begin(), args.end());
  return FormatResourceText(LoadResourceString(id), values);
}

std::u16string FirstFreeName(int format_id, size_t count,
                             const std::function<bool(std::u16string_view)>& taken) {
  const std::string format = LoadResourceString(format_id);
  std::u16string name;
  // Makes count + 1 tries; for example, count 2 tries n = 1, 2 and 3. When every name is taken,
  // the loop ends with the name for n = 3 still in name.
  for (LONG n = 1; n <= static_cast<LONG>(count) + 1; ++n) {
    name = Utf8ToUtf16(FormatResourceText(format, {n}));
    if (!taken(name)) break;
  }
  return name;
}
