// The socket library's start and stop, which a program pairs around its use of the network.
// This system needs neither, so they only count; tests read the counts and can make the start
// fail, to see that every start is matched by a stop.
#pragma once

// False when the library could not be started.
bool SocketLibraryStartup();
void SocketLibraryCleanup();

struct SocketLibraryCounts {
  int startups = 0;  // successful starts only
  int cleanups = 0;
};
SocketLibraryCounts GetSocketLibraryCounts();

// Counts from zero again; with `startup_fails` every start fails until the next reset.
void ResetSocketLibraryForTesting(bool startup_fails = false);
