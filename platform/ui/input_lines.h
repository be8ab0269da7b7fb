// Lines of a file descriptor, read a block at a time. Standard input is shared: the passwords of
// a command, a presenter's answers and a later reader may each take lines of it, so no reader
// keeps for itself what a block brought past its line. A regular file is wound back to the end
// of the line; for a pipe or a terminal, the bytes read ahead wait here, per descriptor, for the
// next line asked of it, and are wiped as they are taken (they may be passwords).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

enum class InputLine {
  kLine,
  kTooLong,  // read to its end all the same, so that the next line is the one after it
  kEnd,      // the input ended (or failed) before a byte of the line
};

// The next line of `fd` into `line`, without its end ("\n", and a "\r" before it). A line of
// more than `limit` bytes leaves its first `limit` bytes in `line`. `line` never holds more than
// limit + 1 bytes, so a caller that reserves that much has one buffer to wipe.
InputLine ReadLimitedLine(int fd, size_t limit, std::string* line);

// One line of `fd` for a reader of answers: nothing at the end of the input; a line longer than
// 64 KiB is cut there.
std::optional<std::string> ReadInputLine(int fd);
