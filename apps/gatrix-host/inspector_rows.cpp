#include "apps/gatrix-host/inspector_rows.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/gatrix-host/property_lines.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/text/ascii_case.h"

namespace {

using Property = PropertyInspector::Property;

// Rows holding objects are opened this deep at most, so that an object holding itself ends.
constexpr int kMaxOpenDepth = 8;

// Record nodes show their record read-only without the check-out; workstation nodes also
// without the right to edit.
constexpr char kReadOnlyView[] =
    "cannot be changed: the inspector is read-only unless the data set is checked out to --user"
    " (and, for workstation groups and workstations, --user may edit access control)";

const Property* RowNamed(const PropertyInspector& inspector, std::u16string_view name) {
  for (const Property& row : inspector.all_properties()) {
    if (EqualsIgnoringAsciiCase(row.type_name, name)) return &row;
  }
  return nullptr;
}

bool HoldsObject(const Property& row) {
  return row.has_value && row.value.Get()->vt == VT_DISPATCH &&
         row.value.Get()->pdispVal != nullptr;
}

// The object of a row that holds one, listed in a view of its own as the inspector opens such a
// row: under the first view's read-only flag, its changes told to the same owner.
ComPtr<PropertyInspector> OpenRow(const PropertyInspector& view, const Property& row,
                                  HRESULT* result) {
  ComPtr<PropertyInspector> opened;
  *result = PropertyInspector::CreateObject(&opened);
  if (SUCCEEDED(*result)) {
    *result = opened->ShowObject(row.value.Get()->pdispVal, view.notify(),
                                 view.read_only() ? -1 : 0);
  }
  if (FAILED(*result)) return nullptr;
  return opened;
}

int Refused(const char* command, const std::string& prop, const char* why) {
  std::fprintf(stderr, "gatrix-host: %s: %s %s\n", command, EscapeField(prop).c_str(), why);
  return kExitFailed;
}

// Prints the view's rows, each name after `prefix`, and the rows of the objects they hold.
// Answers false after a message when an object could not be opened.
bool PrintRows(const PropertyInspector& view, ShownRows rows, const std::string& prefix,
               int depth, const char* command) {
  for (const Property& row : rows == ShownRows::kAll ? view.all_properties()
                                                     : view.properties()) {
    const std::string name = prefix + EscapeField(row.type_name);
    if (!HoldsObject(row)) {
      PrintPropertyLine(name, row);
      continue;
    }
    if (depth == kMaxOpenDepth) continue;
    HRESULT hr = S_OK;
    const ComPtr<PropertyInspector> opened = OpenRow(view, row, &hr);
    if (!opened) {
      std::fprintf(stderr, "gatrix-host: %s: %s could not be opened: %s\n", command,
                   name.c_str(), ResultText(hr).c_str());
      return false;
    }
    if (!PrintRows(*opened, rows, name + ".", depth + 1, command)) return false;
  }
  return true;
}

// The row that PROP names, in `*view`: every name before a dot opens the object its row holds in
// a view of its own (kept in `opened`, which then holds `*view`; released, each lets go of its
// object). Null after a message, with the exit code in `*exit_code`.
const Property* FindPath(PropertyInspector** view, const char* command, const std::string& prop,
                         std::vector<ComPtr<PropertyInspector>>* opened, int* exit_code) {
  size_t begin = 0;
  for (;;) {
    const size_t dot = prop.find('.', begin);
    const std::string shown = prop.substr(0, dot);
    const Property* row =
        RowNamed(**view, Utf8ToUtf16(std::string_view(prop).substr(begin, dot - begin)));
    *exit_code = kExitUsage;
    if (row == nullptr || (dot != std::string::npos && !HoldsObject(*row)) ||
        opened->size() == static_cast<size_t>(kMaxOpenDepth)) {
      std::fprintf(stderr, "gatrix-host: %s: PROP: no property \"%s\" here\n", command,
                   EscapeField(shown).c_str());
      return nullptr;
    }
    *exit_code = kExitFailed;
    if (row->hidden) {
      Refused(command, shown, "is hidden and cannot be changed");
      return nullptr;
    }
    if (dot == std::string::npos) return row;
    HRESULT hr = S_OK;
    ComPtr<PropertyInspector> next = OpenRow(**view, *row, &hr);
    if (!next) {
      std::fprintf(stderr, "gatrix-host: %s: %s could not be opened: %s\n", command,
                   EscapeField(shown).c_str(), ResultText(hr).c_str());
      return nullptr;
    }
    *view = next.Get();
    opened->push_back(std::move(next));
    begin = dot + 1;
  }
}

const std::pair<std::u16string, DWORD>* ChoiceNamed(const Property& row,
                                                    const std::string& value) {
  const std::u16string text = Utf8ToUtf16(value);
  for (const auto& entry : row.choices) {
    if (EqualsIgnoringAsciiCase(entry.first, text)) return &entry;
  }
  return nullptr;
}

// The entry whose cookie is VALUE in decimal, else the one whose text is VALUE exactly.
const std::pair<std::u16string, DWORD>* ListEntry(const Property& row, const std::string& value) {
  DWORD cookie = 0;
  const char* end = value.data() + value.size();
  const auto [rest, error] = std::from_chars(value.data(), end, cookie);
  if (!value.empty() && error == std::errc() && rest == end) {
    for (const auto& entry : row.choices) {
      if (entry.second == cookie) return &entry;
    }
  }
  const std::u16string text = Utf8ToUtf16(value);
  for (const auto& entry : row.choices) {
    if (entry.first == text) return &entry;
  }
  return nullptr;
}

int NotInList(const char* command, const Property& row, const std::string& prop,
              const std::string& value) {
  std::string entries;
  for (const auto& [text, cookie] : row.choices) {
    if (!entries.empty()) entries += ", ";
    entries += std::to_string(cookie) + " \"" + EscapeField(Utf16ToUtf8(text)) + "\"";
  }
  std::fprintf(stderr, "gatrix-host: %s: VALUE: \"%s\" is not an entry of %s: one of %s\n",
               command, EscapeField(value).c_str(), EscapeField(prop).c_str(), entries.c_str());
  return kExitUsage;
}

// The exit code of a put the inspector answered with `hr`, after a message when it failed.
int ReportPut(HRESULT hr, const char* command, const std::string& prop) {
  if (hr == S_FALSE) {
    std::fprintf(stderr, "gatrix-host: %s: %s was not changed: the object refused the value\n",
                 command, EscapeField(prop).c_str());
    return kExitFailed;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s was not changed: %s\n", command,
                 EscapeField(prop).c_str(), ResultText(hr).c_str());
    return kExitFailed;
  }
  return kExitDone;
}

// A put the object took may still leave another value than the one asked (a property that keeps
// its value, or corrects it): the row is read again and compared as the inspector shows both.
int ReadBack(const PropertyInspector& view, DISPID id, size_t object, const std::string& prop,
             const VARIANT& asked) {
  for (const Property& row : view.all_properties()) {
    if (row.id != id || row.object != object) continue;
    const std::string kept = row.has_value ? PropertyValueField(*row.value.Get()) : "";
    if (kept == PropertyValueField(asked)) return kExitDone;
    std::fprintf(stderr, "gatrix-host: %s stays %s\n", EscapeField(prop).c_str(), kept.c_str());
    return kExitFailed;
  }
  return kExitDone;
}

int PutInView(PropertyInspector& view, const char* command, const Property& row,
              const std::string& prop, const std::string& value, const PutRules& rules) {
  if (HoldsObject(row)) {
    std::fprintf(stderr, "gatrix-host: %s: PROP: %s holds an object: name one of its"
                 " properties after a dot\n", command, EscapeField(prop).c_str());
    return kExitUsage;
  }
  if (view.read_only()) {
    return Refused(command, prop, kReadOnlyView);
  }
  if (row.read_only) return Refused(command, prop, "is read-only");
  if (row.dialog_only) {
    if (rules.edit_command == nullptr) {
      return Refused(command, prop, "is changed only through its dialog");
    }
    const std::string how = std::string("is changed only through its dialog: ") +
                            rules.edit_command + " " + EscapeField(prop);
    return Refused(command, prop, how.c_str());
  }
  const DISPID id = row.id;
  // A pick from the list puts what the object maps the entry to; only a typed value is read
  // back.
  if (rules.list_only && !row.choices.empty()) {
    const auto* entry = ListEntry(row, value);
    if (entry == nullptr) return NotInList(command, row, prop, value);
    return ReportPut(view.Choose(id, entry->second, row.object), command, prop);
  }
  // Any text is a text, so a text row takes the text of a drop-down entry as that entry, as a
  // person picks it from the list; other rows read the value as their type first.
  const auto* choice = ChoiceNamed(row, value);
  Variant parsed;
  if (!(row.type == VT_BSTR && choice != nullptr) &&
      ParsePropertyValue(value, row.type, &parsed)) {
    const size_t object = row.object;
    const int exit_code = ReportPut(view.SetValue(id, *parsed.Get(), object), command, prop);
    return exit_code == kExitDone ? ReadBack(view, id, object, prop, *parsed.Get()) : exit_code;
  }
  if (choice != nullptr) {
    return ReportPut(view.Choose(id, choice->second, row.object), command, prop);
  }
  std::fprintf(stderr, "gatrix-host: %s: VALUE: \"%s\" is not a value of %s\n", command,
               EscapeField(value).c_str(), EscapeField(prop).c_str());
  return kExitUsage;
}

// The node selected and the row PROP names found in the view that shows it (opened views kept
// in `opened`); null with `*exit_code` set after a message.
const Property* SelectRow(FrameworkView& view, const char* command, LONG node,
                          const std::string& prop, PropertyInspector** shown,
                          std::vector<ComPtr<PropertyInspector>>* opened, int* exit_code) {
  *exit_code = kExitFailed;
  if (!SelectInInspector(view, command, node)) return nullptr;
  *shown = &view.inspector;
  *exit_code = kExitUsage;
  return FindPath(shown, command, prop, opened, exit_code);
}

}  // namespace

bool SelectInInspector(FrameworkView& view, const char* command, LONG node) {
  const HRESULT hr = view.navigator.Click(node);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the node could not be selected: %s\n", command,
                 ResultText(hr).c_str());
    return false;
  }
  if (view.inspector.object_count() == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the node showed nothing in the inspector\n", command);
    return false;
  }
  return true;
}

int ShowSelected(FrameworkView& view, const char* command, LONG node, ShownRows rows) {
  if (!SelectInInspector(view, command, node)) return kExitFailed;
  return PrintRows(view.inspector, rows, "", 0, command) ? kExitDone : kExitFailed;
}

int PutThroughInspector(FrameworkView& view, const char* command, LONG node,
                        const std::string& prop, const std::string& value,
                        const PutRules& rules) {
  PropertyInspector* shown = nullptr;
  std::vector<ComPtr<PropertyInspector>> opened;
  int exit_code = kExitUsage;
  const Property* row = SelectRow(view, command, node, prop, &shown, &opened, &exit_code);
  if (row == nullptr) return exit_code;
  return PutInView(*shown, command, *row, prop, value, rules);
}

int EditThroughDialog(FrameworkView& view, const char* command, LONG node,
                      const std::string& prop) {
  PropertyInspector* shown = nullptr;
  std::vector<ComPtr<PropertyInspector>> opened;
  int exit_code = kExitUsage;
  const Property* row = SelectRow(view, command, node, prop, &shown, &opened, &exit_code);
  if (row == nullptr) return exit_code;
  if (!row->custom_edit) {
    std::fprintf(stderr, "gatrix-host: %s: PROP: %s has no dialog\n", command,
                 EscapeField(prop).c_str());
    return kExitUsage;
  }
  if (shown->read_only()) {
    return Refused(command, prop, kReadOnlyView);
  }
  const HRESULT hr = shown->EditWithDialog(row->id, nullptr, row->object);
  if (hr == S_OK) return kExitDone;
  std::fprintf(stderr, "gatrix-host: %s: %s was not changed%s%s\n", command,
               EscapeField(prop).c_str(), FAILED(hr) ? ": " : " (cancelled or refused)",
               FAILED(hr) ? ResultText(hr).c_str() : "");
  return kExitFailed;
}
