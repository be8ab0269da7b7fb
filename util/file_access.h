// Whether a file or directory exists and may be read or written by this process, for callers
// that check a path before they hand it on.
#pragma once

// Mode 0: the path exists; 2: it may be written; 4: read; 6: read and written. Directories
// answer like files. The effective user and group decide, as they would for an open. 0 when the
// test passes, -1 when it fails or the mode is none of these.
int CheckFileAccess(const char* path, int mode);
