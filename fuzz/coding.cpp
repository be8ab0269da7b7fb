// Feeds arbitrary bytes to every reader of the record coding and to the stream-word readers.
// Besides no crash and no leak: a value a reader accepts is written back as exactly the bytes it
// took, a reader that fails answers a short read or damage and keeps the caller's variable.
#include "util/coding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/module_counts.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"
#include "util/stream_words.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

uint64_t Position(IStream* stream) {
  ULARGE_INTEGER position{};
  Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position)));
  return position.QuadPart;
}

struct Input {
  const uint8_t* data;
  size_t size;
  IStream* scratch;  // where accepted values are written back, emptied before each use
};

// Writes `value` back with `write` and checks that it gives the bytes between `from` and the
// stream's position.
template <typename Write>
void CheckWrittenBack(IStream* stream, Input input, uint64_t from, Write write) {
  const uint64_t to = Position(stream);
  Check(from <= to && to <= input.size);
  IStream* out = input.scratch;
  Check(SUCCEEDED(out->SetSize(ULARGE_INTEGER{0})));
  Check(SUCCEEDED(out->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)));
  Check(SUCCEEDED(write(out)));
  std::vector<uint8_t> bytes;
  Check(SUCCEEDED(GetMemoryStreamBytes(out, &bytes)));
  Check(bytes.size() == to - from &&
        (bytes.empty() || std::memcmp(bytes.data(), input.data + from, bytes.size()) == 0));
}

template <typename T, typename Read, typename Write>
bool Step(IStream* stream, Input input, T sentinel, Read read, Write write) {
  const uint64_t from = Position(stream);
  T value = sentinel;
  const HRESULT hr = read(stream, &value);
  if (FAILED(hr)) {
    Check(hr == STG_E_READFAULT || hr == STG_E_DOCFILECORRUPT);
    Check(std::memcmp(&value, &sentinel, sizeof value) == 0);
    return false;
  }
  CheckWrittenBack(stream, input, from, [&](IStream* out) { return write(out, value); });
  return true;
}

bool StepString(IStream* stream, Input input) {
  const uint64_t from = Position(stream);
  Bstr sentinel(u"sentinel");
  BSTR value = sentinel.Get();
  const HRESULT hr = ReadStreamString(stream, &value);
  if (FAILED(hr)) {
    Check(hr == STG_E_READFAULT || hr == STG_E_DOCFILECORRUPT);
    Check(value == sentinel.Get());
    return false;
  }
  Bstr owned = Bstr::Attach(value);
  CheckWrittenBack(stream, input, from,
                   [&](IStream* out) { return WriteStreamString(out, owned.Get()); });
  return true;
}

constexpr int kReaders = 12;

// Runs reader number `which` once at the stream's position; false when it failed.
bool Step(IStream* s, Input in, int which) {
  switch (which) {
    case 0: return Step<uint16_t>(s, in, 0xA5A5, ReadU16, WriteU16);
    case 1: return Step<int16_t>(s, in, 0x5A5A, ReadI16, WriteI16);
    case 2: return Step<uint32_t>(s, in, 0xA5A5A5A5, ReadU32, WriteU32);
    case 3: return Step<int32_t>(s, in, 0x5A5A5A5A, ReadI32, WriteI32);
    case 4: return Step<double>(s, in, -3.25, ReadDouble, WriteDouble);
    case 5: return Step<VARIANT_BOOL>(s, in, 0x1234, ReadVariantBool, WriteVariantBool);
    case 6: {
      const GUID sentinel = {0xA5A5A5A5, 0x5A5A, 0xA5A5, {1, 2, 3, 4, 5, 6, 7, 8}};
      return Step<GUID>(s, in, sentinel, ReadGuid, WriteGuid);
    }
    case 7: return StepString(s, in);
    case 8:
      return Step<uint16_t>(
          s, in, 0xA5A5, [](IStream* x, uint16_t* v) { return ReadStreamWord(x, v); },
          [](IStream* x, uint16_t v) { return WriteStreamWord(x, v); });
    case 9:
      return Step<int16_t>(
          s, in, 0x5A5A, [](IStream* x, int16_t* v) { return ReadStreamWord(x, v); },
          [](IStream* x, int16_t v) { return WriteStreamWord(x, v); });
    case 10:
      return Step<uint32_t>(
          s, in, 0xA5A5A5A5, [](IStream* x, uint32_t* v) { return ReadStreamWord(x, v); },
          [](IStream* x, uint32_t v) { return WriteStreamWord(x, v); });
    default:
      return Step<int32_t>(
          s, in, 0x5A5A5A5A, [](IStream* x, int32_t* v) { return ReadStreamWord(x, v); },
          [](IStream* x, int32_t v) { return WriteStreamWord(x, v); });
  }
}

// The input chooses its own readers: each step takes one byte that names the next reader.
// Every step takes at least one byte, so the loop ends.
void RunScript(IStream* stream, Input input) {
  for (;;) {
    uint8_t selector = 0;
    if (FAILED(ReadExactly(stream, &selector, 1))) return;
    if (!Step(stream, input, selector % kReaders)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    ComPtr<IStream> scratch;
    Check(SUCCEEDED(CreateMemoryStream(nullptr, 0, scratch.ReleaseAndGetAddressOf())));
    const Input input{data, size, scratch.Get()};
    ComPtr<IStream> stream;
    Check(SUCCEEDED(CreateMemoryStream(data, size, stream.ReleaseAndGetAddressOf())));
    RunScript(stream.Get(), input);

    // Each reader alone over the whole input, as a loader of a list of such values would.
    for (int which = 0; which < kReaders; ++which) {
      Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)));
      while (Step(stream.Get(), input, which)) {
      }
    }

    // A stream that claims all the bytes but gives out fewer: reads come up short mid-value.
    if (size > 0) {
      Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)));
      ComPtr<IFaultStream> faulty;
      Check(SUCCEEDED(CreateFaultStream(stream.Get(), faulty.ReleaseAndGetAddressOf())));
      StreamFault fault;
      fault.trigger = StreamFault::Trigger::kBytes;
      fault.after = data[0] % size;
      fault.action = StreamFault::Action::kShort;
      Check(SUCCEEDED(faulty->Plan(StreamOp::kRead, fault)));
      RunScript(faulty.Get(), input);
    }
  }
  Check(ThisModule().objects == 0 && PlatformModuleCounts().objects == 0);
  return 0;
}
