// The module's use of the socket library: the first user starts it and the last one stops it.
// The count of users and whether the start succeeded are module-wide and change only under the
// module's one lock, so nested and concurrent users share a single start.
#pragma once

// Counts one more user; true when the library is started (by this user or an earlier one).
// Every call is matched by one WinsockCleanup, whatever it answered.
bool WinsockStartup();
void WinsockCleanup();
