// Whether the current user may edit the access-control data: the data set must be checked out
// by that user and the user's environment-manager permission set must grant EditGatrix. Used by
// the workstation nodes and by whoever checks a remembered login name.
#pragma once

#include "hostapi/gdx_connect.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"

// False unless `check_out_state` is 1 and the current user (never "_Administrator", whom the
// manager does not name) has EditGatrix.
bool CanEditCheckedOut(LONG check_out_state, IZARGatrix_Priv* manager_priv, IZARGatrix* manager);

// `remembered` is a BSTR slot: when empty it receives the login user's name, except for
// "_Administrator", who is checked under that name but never remembered.
bool CanEditGatrixFor(BSTR* remembered, IGdxConnect* login, IZARGatrix* manager);
