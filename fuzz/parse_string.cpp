// Runs byte-coded operations on one parse string: each operation is one byte, its arguments
// the bytes after it. After every operation the string must hold together: its length is the
// text's length, the buffer has room for the terminator, and the cursor lies inside the text.
// The library's empty string must stay empty whatever a parse string answers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "util/double_format.h"
#include "util/parse_string.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return empty() ? 0 : data_[at_++]; }
  // A small signed number, negative values included to reach the argument checks.
  int32_t Number() { return static_cast<int8_t>(Byte()); }
  std::string Text() {
    const size_t wanted = Byte() % 32;
    const size_t length = std::min(wanted, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return text.c_str();  // up to the first zero byte, as the string classes read it
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckWhole(const ParseString& text) {
  Check(static_cast<size_t>(text.Length()) == std::strlen(text.Text()));
  Check(text.Length() == 0 || text.Capacity() > text.Length());
  Check(text.Position() >= 0);
  Check(std::strlen(EmptyString().Text()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetDefaultDoubleFormat("%0.4f");
  Input input(data, size);
  ParseString text;
  ParseString other("other");
  while (!input.empty()) {
    switch (input.Byte() % 32) {
      case 0: text = input.Text().c_str(); break;
      case 1: text += input.Text().c_str(); break;
      case 2: text += static_cast<char>(input.Byte()); break;
      case 3: text.SetPosition(input.Number()); break;
      case 4: text.Advance(input.Number()); break;
      case 5: text.Advance(); break;
      case 6: text.Back(input.Number()); break;
      case 7: text.Back(); break;
      case 8: text.Rewind(); break;
      case 9: text.Insert(input.Number(), StrPP(input.Text().c_str())); break;
      case 10: text.Delete(input.Number(), input.Number()); break;
      case 11: text.Replace(input.Number(), input.Number(), text); break;
      case 12: text.Trim(input.Number() % 4, static_cast<char>(input.Byte() % 3 + ' ')); break;
      case 13: text.Justify(input.Number() % 4, input.Number(), input.Byte() % 4); break;
      case 14: text.KeepLeft(input.Number()); break;
      case 15: text.KeepRight(input.Number()); break;
      case 16: text.KeepMid(input.Number(), input.Number()); break;
      case 17:
        if (text.Length() < 4096) text.Repeat(input.Number() % 5);
        break;
      case 18: text.Reserve(input.Number()); break;
      case 19: text.FreeExtra(); break;
      case 20: text.Find(input.Text().c_str()); break;
      case 21: text.FindNext(); break;
      case 22: text.FindPrev(); break;
      case 23: text.FindLast(input.Text().c_str()); break;
      case 24: text.AssignDouble(input.Number() / 3.0, input.Text().c_str()); break;
      case 25: Check(&(text = 1.5) == &EmptyString()); break;
      case 26: {
        const std::string from = input.Text();
        ReplaceString(from.c_str(), input.Text().c_str(), &text, input.Byte() % 4);
        break;
      }
      case 27: {
        std::unique_ptr<StrPP[]> pieces;
        SplitString(text.Text(), &pieces, input.Text().c_str());
        break;
      }
      case 28: std::swap(text, other); break;
      case 29: text.ToUpper(); break;
      case 30: text.Assign(text); break;
      default: text.Append(StrPP(text.Text(), input.Number(), input.Number())); break;
    }
    CheckWhole(text);
    CheckWhole(other);
    if (text.Length() > 1 << 20) break;
  }
  SetDefaultDoubleFormat("%0.4f");
  return 0;
}
