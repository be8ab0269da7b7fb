// The change test of every permission-like object: whether the logged-in user holds EditGatrix
// in the environment-manager set the manager answers for that user.
#pragma once

#include "hostapi/gdx_connect.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// `login_user_name` is the caller's remembered name: read from `connection` when null and
// kept (an empty name too, so the login is read once), except for the built-in administrator,
// who is asked for without a name and never remembered.
bool LoginUserCanEditGatrix(BSTR* login_user_name, IGdxConnect* connection, IZARGatrix* manager);

// The manager a permission-like object asks: the extension list `gardix` answers finds it; null
// without a list or a manager.
ComPtr<IZARGatrix> ManagerOfConnection(IUnknown* gardix);
