#include "apps/gatrix-host/inspector_rows.h"

#include <cstdio>

#include "apps/gatrix-host/property_lines.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"

namespace {

const PropertyInspector::Property* RowNamed(const PropertyInspector& inspector,
                                            std::u16string_view name) {
  for (const PropertyInspector::Property& row : inspector.all_properties()) {
    if (EqualsIgnoringAsciiCase(row.type_name, name)) return &row;
  }
  return nullptr;
}

bool Select(FrameworkView& view, const char* command, LONG node) {
  const HRESULT hr = view.navigator.Click(node);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the node could not be selected: %s\n", command,
                 ResultText(hr).c_str());
  }
  return SUCCEEDED(hr);
}

int Refused(const char* command, const std::string& prop, const char* why) {
  std::fprintf(stderr, "gatrix-host: %s: %s %s\n", command, EscapeField(prop).c_str(), why);
  return kExitFailed;
}

}  // namespace

int ShowSelected(FrameworkView& view, const char* command, LONG node, ShownRows rows) {
  if (!Select(view, command, node)) return kExitFailed;
  PrintPropertyLines(rows == ShownRows::kAll ? view.inspector.all_properties()
                                             : view.inspector.properties());
  return kExitDone;
}

int PutThroughInspector(FrameworkView& view, const char* command, LONG node,
                        const std::string& prop, const std::string& value) {
  if (!Select(view, command, node)) return kExitFailed;
  const PropertyInspector::Property* row = RowNamed(view.inspector, Utf8ToUtf16(prop));
  if (row == nullptr) {
    std::fprintf(stderr, "gatrix-host: %s: PROP: no property \"%s\" here\n", command,
                 EscapeField(prop).c_str());
    return kExitUsage;
  }
  if (row->hidden) return Refused(command, prop, "is hidden and cannot be changed");
  if (view.inspector.read_only()) {
    return Refused(command, prop,
                   "cannot be changed: the inspector is read-only unless the data set is"
                   " checked out to --user");
  }
  if (row->read_only) return Refused(command, prop, "is read-only here");
  if (row->custom_edit) return Refused(command, prop, "is changed only through its dialog");
  const DISPID id = row->id;
  Variant parsed;
  HRESULT hr = E_INVALIDARG;
  if (ParsePropertyValue(value, row->type, &parsed)) {
    hr = view.inspector.SetValue(id, *parsed.Get());
  } else {
    const std::u16string text = Utf8ToUtf16(value);
    const auto* choice = [&]() -> const std::pair<std::u16string, DWORD>* {
      for (const auto& entry : row->choices) {
        if (EqualsIgnoringAsciiCase(entry.first, text)) return &entry;
      }
      return nullptr;
    }();
    if (choice == nullptr) {
      std::fprintf(stderr, "gatrix-host: %s: VALUE: \"%s\" is not a value of %s\n", command,
                   EscapeField(value).c_str(), EscapeField(prop).c_str());
      return kExitUsage;
    }
    hr = view.inspector.Choose(id, choice->second);
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s was not changed: %s\n", command,
                 EscapeField(prop).c_str(), ResultText(hr).c_str());
    return kExitFailed;
  }
  return kExitDone;
}
