// The entries of the signer dialogs' lists: the members of a group who may sign, each shown by
// its Gatrix name or its Windows account and carrying its user record, and the predefined
// comments offered to a signer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"

struct SignerEntry {
  std::string text;
  ComPtr<IZARACUserObj> user;
};

// The user records of a VT_ARRAY | VT_UNKNOWN list in its order (elements that are no user
// record are skipped); none for any other value.
std::vector<ComPtr<IZARACUserObj>> UserRecordsOf(const VARIANT& list);

// The members of `group` in the manager's order; none when the group cannot be listed.
std::vector<ComPtr<IZARACUserObj>> GroupMembers(IZARGatrix_Priv* manager, BSTR group);

// The members who may sign, in order. Nobody named like `excluded_user` or "_Administrator"
// (ignoring case) signs; with `windows_identity` only users with a complete Windows account do,
// listed by login name, or by authority and login name when their authorities differ
// (compared exactly).
std::vector<SignerEntry> SignerEntriesOf(const std::vector<ComPtr<IZARACUserObj>>& members,
                                         bool windows_identity, std::u16string_view excluded_user);

// The login name an entry's text stands for: the text, or what follows its first backslash
// when a backslash comes after the first character.
std::string LoginNameOfEntry(std::string_view text);

// The GUID of a user record; false when it has none.
bool UserGuidOf(IZARACUserObj* user, GUID* guid);

// The non-empty lines of a comment list whose lines end with CR LF.
std::vector<std::string> CommentChoicesOf(std::string_view comments);
