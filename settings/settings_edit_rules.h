// Who may change the two settings that decide how people log in: the security provider and the
// automatic login. The setters refuse what these rules make read-only, and the property
// inspector shows the same properties read-only, so both ask here.
#pragma once

#include "hostapi/gdx_connect.h"
#include "idl/zar_gatrix.h"

// Read-only at login state 3, off the Windows NT family, and for every current user but the
// built-in administrator user (name compared ignoring case; the special administrator, whose
// name the manager reports as null, too). Without a manager, or when it cannot name the current
// user, nobody may change it.
bool IsSecurityProviderReadOnly(IGdxConnect* login, IZARGatrix* manager, LONG win_nt);

// Read-only while the own user list is the provider (0), and for every current user but the
// built-in administrator user, with the same answer for a missing manager or user.
bool IsAutoLoginReadOnly(LONG security_provider, IZARGatrix* manager);
