#include "resources/generator/node_images.h"

#include <cstdlib>

namespace {

constexpr int kSize = 16;
constexpr int kKinds = 10;
constexpr int kStates = 3;
constexpr int kWidth = kSize * kKinds * kStates;

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kOutline{40, 40, 40};

// One colour per node kind, in the order of the kinds' image offsets: root, group list, group,
// user list, user, permission list, permission set, workstation list, workstation group,
// workstation.
constexpr Rgb kKindColours[kKinds] = {
    {200, 150, 0},  {30, 90, 200},  {60, 140, 230}, {0, 140, 70},  {90, 200, 120},
    {150, 60, 170}, {200, 120, 220}, {120, 80, 40}, {180, 120, 60}, {90, 90, 90},
};

// Whether the pixel (x, y) of a 16x16 cell (y = 0 at the top) belongs to the kind's glyph.
bool InGlyph(int kind, int x, int y) {
  const int dx = 2 * x - 15;  // twice the distance from the centre, so the centre is exact
  const int dy = 2 * y - 15;
  switch (kind) {
    case 0: return std::abs(dx) + std::abs(dy) <= 18 && y >= 1;                   // diamond
    case 1: return (x >= 1 && x <= 10 && y >= 2 && y <= 9) ||
                   (x >= 5 && x <= 14 && y >= 6 && y <= 13);                      // two cards
    case 2: return dx * dx + dy * dy <= 120 && !(dx * dx + dy * dy <= 30);        // ring
    case 3: return (x >= 2 && x <= 13 && y >= 3 && y <= 12) && (y % 3 != 0);      // list
    case 4: return (dx * dx + (dy + 6) * (dy + 6) <= 30) || (y >= 9 && y <= 14 && x >= 3 && x <= 12);  // person
    case 5: return x >= 2 && x <= 13 && y >= 2 && y <= 13 && (x == 2 || x == 13 || y == 2 || y == 13 || y == 7);  // framed list
    case 6: return (dx * dx + (dy + 5) * (dy + 5) <= 40 && !(dx * dx + (dy + 5) * (dy + 5) <= 8)) ||
                   (x >= 7 && x <= 8 && y >= 8 && y <= 14) || (y == 12 && x >= 9 && x <= 11);  // key
    case 7: return (x >= 1 && x <= 14 && y >= 3 && y <= 12) && !(x >= 3 && x <= 12 && y >= 5 && y <= 10);  // frame
    case 8: return (x >= 2 && x <= 13 && y >= 2 && y <= 9) || (x >= 6 && x <= 9 && y >= 10 && y <= 13);    // screen
    case 9: return (x >= 3 && x <= 12 && y >= 3 && y <= 9) || (x >= 2 && x <= 13 && y >= 11 && y <= 13);   // computer
    default: return false;
  }
}

// The state mark in the lower right corner: none, a green tick box, or a red box.
bool InMark(int state, int x, int y, Rgb* colour) {
  if (state == 0 || x < 10 || y < 10) return false;
  *colour = state == 1 ? Rgb{0, 170, 0} : Rgb{210, 0, 0};
  return true;
}

Rgb PixelAt(int x, int y) {
  const int cell = x / kSize;
  const int state = cell / kKinds;
  const int kind = cell % kKinds;
  const int cx = x % kSize;
  Rgb colour;
  if (InMark(state, cx, y, &colour)) {
    const bool border = cx == 10 || cx == 15 || y == 10 || y == 15;
    return border ? kOutline : colour;
  }
  return InGlyph(kind, cx, y) ? kKindColours[kind] : kBackground;
}

void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> DrawNodeImages() {
  constexpr uint32_t kRowBytes = (kWidth * 3 + 3) / 4 * 4;
  constexpr uint32_t kPixelsAt = 14 + 40;
  constexpr uint32_t kPixelBytes = kRowBytes * kSize;
  std::vector<uint8_t> out;
  out.reserve(kPixelsAt + kPixelBytes);
  // File header: "BM", file size, two reserved words, offset of the pixels.
  out.push_back('B');
  out.push_back('M');
  Put32(&out, kPixelsAt + kPixelBytes);
  Put32(&out, 0);
  Put32(&out, kPixelsAt);
  // Info header: size, width, height (positive: bottom row first), planes, bits, no
  // compression, image size, 2835 pixels a metre (72 dpi) both ways, no palette.
  Put32(&out, 40);
  Put32(&out, kWidth);
  Put32(&out, kSize);
  Put16(&out, 1);
  Put16(&out, 24);
  Put32(&out, 0);
  Put32(&out, kPixelBytes);
  Put32(&out, 2835);
  Put32(&out, 2835);
  Put32(&out, 0);
  Put32(&out, 0);
  for (int y = kSize - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < kWidth; ++x) {
      const Rgb pixel = PixelAt(x, y);
      out.push_back(pixel.b);
      out.push_back(pixel.g);
      out.push_back(pixel.r);
      written += 3;
    }
    for (; written < kRowBytes; ++written) out.push_back(0);
  }
  return out;
}
