/*
 * Wraps another IStream so tests can make Read, Write, Seek and Stat fail or come up short at a
 * planned call or byte count. Each of these four operations has its own State, indexed by its
 * StreamOp value, which holds the plan, the counts and whether the fault has struck. Read and
 * Write go through Transfer, while Seek and Stat go through Strike alone; Strike counts the call
 * and decides whether the fault hits. Every other method passes straight to the wrapped stream.
 * Wrap must run before any call is forwarded, as CreateFaultStream ensures.
 */
#include "platform/storage/fault_stream.h"

#include <algorithm>
#include <optional>

#include "platform/com/com_object.h"

namespace {

class FaultStream : public ComObject<FaultStream, IFaultStream, Also<IFaultStream, IStream>,
                                     Also<IFaultStream, ISequentialStream>> {
 public:
  void Wrap(IStream* inner) { inner_ = inner; }

  HRESULT Plan(StreamOp op, const StreamFault& fault) override {
    const bool moves_bytes = op == StreamOp::kRead || op == StreamOp::kWrite;
    // Seek and Stat are always struck with a size of 0 and move nothing, so neither a byte trigger
    // nor a short action has anything to act on.
    if (!moves_bytes && (fault.action == StreamFault::Action::kShort ||
                         fault.trigger == StreamFault::Trigger::kBytes)) {
      return E_INVALIDARG;
    }
    State& state = StateOf(op);
    // Resetting the whole State clears the counts and `struck` too, so `after` counts from this
    // plan on and a once fault can strike again.
    state = State{};
    state.plan = fault;
    return S_OK;
  }
  // Counts and the struck flag stay, so Counts still reports what the cleared plan saw.
  void Clear(StreamOp op) override { StateOf(op).plan.reset(); }
  StreamOpCounts Counts(StreamOp op) const override { return states_[static_cast<int>(op)].counts; }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    return Transfer(StreamOp::kRead, size, read,
                    [&](ULONG n, ULONG* moved) { return inner_->Read(buffer, n, moved); });
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    return Transfer(StreamOp::kWrite, size, written,
                    [&](ULONG n, ULONG* moved) { return inner_->Write(buffer, n, moved); });
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    if (const StreamFault* fault = Strike(StreamOp::kSeek, 0)) return fault->error;
    return inner_->Seek(move, origin, new_position);
  }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (const StreamFault* fault = Strike(StreamOp::kStat, 0)) return fault->error;
    return inner_->Stat(stat, flags);
  }

  HRESULT SetSize(ULARGE_INTEGER new_size) override { return inner_->SetSize(new_size); }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    return inner_->CopyTo(target, size, read, written);
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) override {
    return inner_->LockRegion(offset, size, lock_type);
  }
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) override {
    return inner_->UnlockRegion(offset, size, lock_type);
  }
  HRESULT Clone(IStream** copy) override { return inner_->Clone(copy); }

 private:
  struct State {
    std::optional<StreamFault> plan;
    StreamOpCounts counts;
    bool struck = false;
  };

  State& StateOf(StreamOp op) { return states_[static_cast<int>(op)]; }

  // Counts the call and answers the fault that hits it, if any. `size` is the byte count the
  // call asks to move.
  const StreamFault* Strike(StreamOp op, ULONG size) {
    State& state = StateOf(op);
    // Post-increment makes calls_before the number of earlier calls: with after = 2 the first two
    // calls pass and the third (calls_before 2) is hit.
    const uint64_t calls_before = state.counts.calls++;
    if (!state.plan || (state.plan->once && state.struck)) return nullptr;
    const StreamFault& fault = *state.plan;
    // A byte trigger hits the call that would carry the total past `after`: with 90 bytes moved,
    // after = 100 and a 20-byte request, 90 + 20 = 110 > 100 hits.
    const bool hit = fault.trigger == StreamFault::Trigger::kCalls
                         ? calls_before >= fault.after
                         : state.counts.bytes + size > fault.after;
    if (!hit) return nullptr;
    state.struck = true;
    ++state.counts.faults;
    return &fault;
  }

  template <typename Move>
  HRESULT Transfer(StreamOp op, ULONG size, ULONG* moved, Move move) {
    // Zeroed first so that a failing fault reports no bytes moved.
    if (moved != nullptr) *moved = 0;
    State& state = StateOf(op);
    ULONG allowed = size;
    if (const StreamFault* fault = Strike(op, size)) {
      if (fault->action == StreamFault::Action::kFail) return fault->error;
      if (fault->trigger == StreamFault::Trigger::kBytes) {
        // In the example, 100 - 90 lets 10 of the 20 bytes through. A hit implies after - bytes <
        // size, so the result fits in a ULONG.
        allowed = static_cast<ULONG>(
            fault->after > state.counts.bytes ? fault->after - state.counts.bytes : 0);
      } else {
        allowed = std::min(size, fault->short_size);
      }
    }
    ULONG done = 0;
    const HRESULT hr = move(allowed, &done);
    // Adds what the wrapped stream actually moved, not what was allowed.
    state.counts.bytes += done;
    if (moved != nullptr) *moved = done;
    return hr;
  }

  ComPtr<IStream> inner_;
  State states_[4];
};

}  // namespace

HRESULT CreateFaultStream(IStream* inner, IFaultStream** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (inner == nullptr) return E_INVALIDARG;
  ComPtr<FaultStream> stream;
  if (HRESULT hr = FaultStream::CreateObject(&stream); FAILED(hr)) return hr;
  stream->Wrap(inner);
  *out = static_cast<IFaultStream*>(stream.Detach());
  return S_OK;
}
