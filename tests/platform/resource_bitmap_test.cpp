// Bitmaps and dialog templates of a resource module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/bitmap.h"
#include "platform/resources/resource_module.h"
#include "tests/platform/language_modules_fixture.h"

namespace {

using Resources = LanguageModules;

TEST_F(Resources, NodeImagesLoadAsABitmapThatOutlivesItsModule) {
  // The module is freed and loaded again before the bitmap is read, to show that the bitmap does
  // not depend on the module's memory.
  HBITMAP bitmap = LoadBitmap(english_, 201);
  ASSERT_NE(bitmap, nullptr);
  FreeLibrary(english_);
  english_ = LoadLibrary(BinPath("Gatrix.ENU").c_str());

  BITMAP info{};
  // GetObject succeeds only with the full structure size. One byte less returns 0.
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 480);
  EXPECT_EQ(info.bmHeight, 16);
  EXPECT_EQ(info.bmBitsPixel, 24);
  EXPECT_EQ(info.bmWidthBytes, 1440);
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  ASSERT_TRUE(GetBitmapFileBytes(bitmap, &bytes, &size));
  // 54 header bytes plus 16 rows of 1440 bytes each (480 pixels times 3 bytes, already a multiple
  // of 4) give 23094 bytes.
  EXPECT_EQ(size, 23094u);
  // bmBits points just past the 54 header bytes in the stored file image.
  EXPECT_EQ(static_cast<const uint8_t*>(info.bmBits), bytes + 54);

  EXPECT_EQ(GetObject(bitmap, sizeof info - 1, &info), 0);
  // After deletion the handle no longer answers GetObject, and a second delete fails.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(LoadBitmap(english_, 202), nullptr);
}

TEST(BmpHeader, RefusesBytesThatDoNotHoldTheirPixels) {
  // A 2x1 24-bit image: 14 + 40 bytes of headers, one row of 6 bytes padded to 8.
  std::vector<uint8_t> bmp = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
      8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
      1, 2, 3, 4, 5, 6, 0, 0};
  BITMAP info{};
  ASSERT_TRUE(ParseBmpHeader(bmp.data(), bmp.size(), &info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmWidthBytes, 8);
  // One byte short cuts into the padded pixel row.
  EXPECT_FALSE(ParseBmpHeader(bmp.data(), bmp.size() - 1, &info));  // last row cut

  struct Case {
    size_t at;
    uint8_t value;
    const char* what;
  } cases[] = {
      {0, 'X', "magic"},         {10, 200, "pixels past the end"}, {14, 12, "old header"},
      {26, 2, "planes"},         {28, 8, "palette image"},          {30, 1, "compressed"},
      {18, 0, "zero width"},     {21, 0x80, "negative width"},
  };
  // Each case changes a single byte of the valid image and must be refused.
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged = bmp;
    damaged[c.at] = c.value;
    EXPECT_FALSE(ParseBmpHeader(damaged.data(), damaged.size(), &info)) << c.what;
  }
}

TEST_F(Resources, DialogTemplatesKeepControlsInOrder) {
  // Dialog 400 of the sample module must list its seven controls in template order, with their
  // kinds, flags, captions and edit limits.
  const DialogResource* dialog = FindDialogResource(sample_, 400);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->title, "Sample \"Dialog\"");
  ASSERT_EQ(dialog->control_count, 7u);
  const struct {
    uint32_t id;
    ControlKind kind;
    uint32_t flags;
    const char* caption;
    uint32_t limit;
  } expected[] = {
      {1, ControlKind::kButton, kControlDefault | kControlGroupStart, "OK", 0},
      {2, ControlKind::kButton, 0, "Cancel", 0},
      {1001, ControlKind::kEdit, 0, "", 20},
      {1002, ControlKind::kPasswordEdit, 0, "", 14},
      {1003, ControlKind::kStatic, kControlMultiLine, "Two\nlines", 0},
      {1004, ControlKind::kListBox, kControlMultiSelect | kControlSorted, "", 0},
      {1005, ControlKind::kComboBox, kControlReadOnly | kControlDisabled | kControlHidden, "", 0},
  };
  for (size_t i = 0; i < dialog->control_count; ++i) {
    const ControlResource& control = dialog->controls[i];
    EXPECT_EQ(control.id, expected[i].id) << i;
    EXPECT_EQ(control.kind, expected[i].kind) << i;
    EXPECT_EQ(control.flags, expected[i].flags) << i;
    EXPECT_STREQ(control.caption, expected[i].caption) << i;
    EXPECT_EQ(control.limit, expected[i].limit) << i;
  }
  // An unknown dialog id, or the right id in a different module, gives nullptr.
  EXPECT_EQ(FindDialogResource(sample_, 401), nullptr);
  EXPECT_EQ(FindDialogResource(english_, 400), nullptr);
}

}  // namespace
