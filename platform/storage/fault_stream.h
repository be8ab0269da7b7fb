// A stream for tests that passes every call to a stream it wraps until a planned fault strikes:
// a failing call, or a read or write that moves fewer bytes than asked. Loaders and savers are
// run through it to show that they stop on the first fault and report it.
#pragma once

#include <cstdint>

#include "platform/storage/stream.h"

enum class StreamOp { kRead, kWrite, kSeek, kStat };

struct StreamFault {
  // What is counted before the fault strikes: calls of the operation, or bytes it has moved.
  // Seek and Stat move no bytes and can only count calls.
  enum class Trigger { kCalls, kBytes };
  // kFail: the call answers `error` and moves nothing. kShort (Read and Write only): the call
  // answers S_OK but moves fewer bytes: with a byte trigger the bytes up to the limit, with a
  // call trigger `short_size` bytes at most.
  enum class Action { kFail, kShort };

  Trigger trigger = Trigger::kCalls;
  uint64_t after = 0;  // calls or bytes that pass untouched
  Action action = Action::kFail;
  HRESULT error = E_FAIL;
  ULONG short_size = 0;
  // Once: only the first call that meets the fault is hit, later calls pass again.
  // Otherwise every call from then on is hit.
  bool once = false;
};

struct StreamOpCounts {
  uint64_t calls = 0;   // every call of the operation, faulted or not
  uint64_t bytes = 0;   // bytes moved by Read or Write
  uint64_t faults = 0;  // calls that a fault hit
};

struct IFaultStream : IStream {
  GATRIX_IID(0x9F6B98FD, 0x2DBA, 0x48E8, 0xAD, 0x5A, 0x21, 0xC1, 0xA4, 0x34, 0x50, 0x13);
  // Replaces the plan of one operation and starts its counts afresh. E_INVALIDARG for a short
  // action or a byte trigger on Seek or Stat.
  virtual HRESULT Plan(StreamOp op, const StreamFault& fault) = 0;
  // Lets every later call of the operation pass.
  virtual void Clear(StreamOp op) = 0;
  virtual StreamOpCounts Counts(StreamOp op) const = 0;
};

// A fault stream over `inner` (which it keeps a reference to), with no fault planned yet.
HRESULT CreateFaultStream(IStream* inner, IFaultStream** out);
