// Discards what an archive opened for loading still holds in its buffer, for callers that stop
// reading an archive part-way and must not leave buffered bytes behind.
#pragma once

#include "platform/mfc/archive.h"

// Reads and discards one byte at a time while the buffer holds unread bytes and each read gives
// one byte; answers the byte count of the last read, 1 when the buffer was already used up
// (nothing is read then, so the stream behind the archive is not touched).
UINT DrainArchiveBuffer(CArchive& archive);
