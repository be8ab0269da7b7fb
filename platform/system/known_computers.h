// The computers this machine's network shows to a browser: a list file that the host names (a
// computer name per line; blank lines and lines starting with '#' are skipped, ends trimmed)
// plus this machine's own name. Without a file only this machine is known.
#pragma once

#include <string>
#include <vector>

// The file read by KnownComputers from now on, for the whole process; empty: none.
void SetKnownComputersFile(std::string path);
std::string KnownComputersFile();

// The names of the file, then GetComputerName() unless the file has it already (case ignored),
// sorted ignoring case.
std::vector<std::string> KnownComputers();
