/*
 * Turns a group's member list, delivered as a VARIANT safe array of COM objects, into user records
 * and then into signer-list entries with display text, and recovers a login name from an entry's
 * text. GroupMembers feeds UserRecordsOf, whose records SignerEntriesOf filters and labels, and
 * each entry keeps a reference to its record. It also reads a user's GUID and splits the
 * predefined comment text into choices.
 */
#include "manager/signer_entries.h"

#include "idl/zar_guid_identification.h"
#include "manager/user_name_view.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"

namespace {

constexpr char kAccountEntryFormat[] = "%s\\%s";
constexpr char kLoginEntryFormat[] = "%s";

struct Eligible {
  ComPtr<IZARACUserObj> user;
  Bstr name;
  Bstr login_name;
  Bstr authority;
};

// Whether the authorities of the members with a login name are not all one.
bool AuthoritiesDiffer(const std::vector<Eligible>& members) {
  // Members missing either part are ignored, so one complete member, or none, never counts as
  // differing.
  const Bstr* first = nullptr;
  for (const Eligible& member : members) {
    if (member.login_name.Length() == 0 || member.authority.Length() == 0) continue;
    if (first == nullptr) {
      first = &member.authority;
    } else if (member.authority.View() != first->View()) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<ComPtr<IZARACUserObj>> UserRecordsOf(const VARIANT& list) {
  std::vector<ComPtr<IZARACUserObj>> users;
  if (list.vt != (VT_ARRAY | VT_UNKNOWN) || list.parray == nullptr) return users;
  LONG lower = 0;
  // An empty array has an upper bound one below its lower bound, so the loop body never runs.
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(list.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(list.parray, 1, &upper))) {
    return users;
  }
  for (LONG index = lower; index <= upper; ++index) {
    ComPtr<IUnknown> element;
    if (FAILED(SafeArrayGetElement(list.parray, &index, element.GetAddressOf())) || !element) {
      continue;
    }
    ComPtr<IZARACUserObj> user;
    if (SUCCEEDED(ComQuery(element.Get(), &user)) && user) users.push_back(std::move(user));
  }
  return users;
}

std::vector<ComPtr<IZARACUserObj>> GroupMembers(IZARGatrix_Priv* manager, BSTR group) {
  Variant list;
  // Any result other than S_OK, including other success codes, gives an empty list.
  if (manager == nullptr || manager->GetUsersInGroup(group, list.Get()) != S_OK) return {};
  return UserRecordsOf(*list.Get());
}

std::vector<SignerEntry> SignerEntriesOf(const std::vector<ComPtr<IZARACUserObj>>& members,
                                         bool windows_identity,
                                         std::u16string_view excluded_user) {
  std::vector<Eligible> eligible;
  for (const ComPtr<IZARACUserObj>& user : members) {
    Eligible member{user, {}, {}, {}};
    if (FAILED(user->get_Name(member.name.Out()))) continue;
    if (EqualsIgnoringAsciiCase(member.name.View(), excluded_user) ||
        IsSpecialAdministrator(member.name.View())) {
      continue;
    }
    if (windows_identity) {
      user->get_SecureLoginName(member.login_name.Out());
      user->get_SecureAuthority(member.authority.Out());
      // In Windows mode a member with an empty login name or authority is left out of the list.
      if (member.login_name.Length() == 0 || member.authority.Length() == 0) continue;
    }
    eligible.push_back(std::move(member));
  }

  // Example: members at A\x and B\y are shown as "A\x" and "B\y"; two members both at A are shown
  // as "x" and "y".
  const bool by_account = windows_identity && AuthoritiesDiffer(eligible);
  std::vector<SignerEntry> entries;
  entries.reserve(eligible.size());
  for (Eligible& member : eligible) {
    std::string text;
    if (!windows_identity) {
      text = Utf16ToUtf8(member.name.View());
    } else if (by_account) {
      text = FormatResourceText(kAccountEntryFormat,
                                {member.authority.View(), member.login_name.View()});
    } else {
      text = FormatResourceText(kLoginEntryFormat, {member.login_name.View()});
    }
    entries.push_back({std::move(text), std::move(member.user)});
  }
  return entries;
}

std::string LoginNameOfEntry(std::string_view text) {
  // Example: "DOM\jo" gives "jo", while "jo" comes back unchanged.
  if (text.find('\\', 1) == std::string_view::npos) return std::string(text);
  return std::string(text.substr(text.find('\\') + 1));
}

bool UserGuidOf(IZARACUserObj* user, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identity;
  if (user == nullptr || FAILED(ComQuery(user, &identity)) || !identity) return false;
  return SUCCEEDED(identity->GetGUID(guid));
}

std::vector<std::string> CommentChoicesOf(std::string_view comments) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::vector<std::string> choices;
  size_t start = 0;
  // Example: "a\r\n\r\nb" gives "a" and "b": the empty middle line is skipped, and a last line
  // without CR LF still counts.
  while (start < comments.size()) {
    size_t end = comments.find(kLineEnd, start);
    if (end == std::string_view::npos) end = comments.size();
    if (end > start) choices.emplace_back(comments.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  return choices;
}
