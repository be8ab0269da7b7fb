#include "util/archive_drain.h"

UINT DrainArchiveBuffer(CArchive& archive) {
  UINT last = 1;
  // Stops on a read that gives nothing as well, so a buffer that lies about what it holds
  // cannot keep the loop going.
  while (archive.BufferBytesLeft() > 0 && last == 1) {
    uint8_t discarded = 0;
    last = archive.Read(&discarded, 1);
  }
  return last;
}
