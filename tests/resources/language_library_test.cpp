// Checks the English language library against resources/ids.h: every declared string has a
// text, every text has a declaration, each text's printf directives are those its users pass,
// and the node menu and images have the shape the navigator expects.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/modules/module.h"
#include "platform/resources/resource_module.h"
#include "resources/ids.h"
#include "tests/support/bin_path.h"

namespace {

// The conversions of a text's printf directives, in order ("%s%d"); "%%" is no directive.
// Message inserts appear by their number ("%1%2"), as the checked formatter tells them from a
// width: digits not followed by a conversion; an insert's declared type comes with it
// ("%1!d!"). A directive that cannot be parsed yields "?" so that it never matches a signature.
std::string PrintfSignature(const std::string& text) {
  std::string signature;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i == text.size()) return signature + "?";
    if (text[i] == '%') continue;
    if (text[i] >= '1' && text[i] <= '9') {
      size_t end = i;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      size_t after = end;
      while (after < text.size() && (std::isdigit(static_cast<unsigned char>(text[after])) ||
                                     std::string_view(".hlLqjzt").find(text[after]) != std::string_view::npos)) {
        ++after;
      }
      if (after == text.size() || std::string_view("diouxXeEfgGcsp").find(text[after]) == std::string_view::npos) {
        signature += '%';
        signature.append(text, i, end - i);
        // A declared type ("%1!d!") belongs to the insert: it is what the caller must pass.
        if (end < text.size() && text[end] == '!') {
          const size_t close = text.find('!', end + 1);
          if (close == std::string::npos) return signature + "?";
          signature.append(text, end, close + 1 - end);
          end = close + 1;
        }
        i = end - 1;
        continue;
      }
    }
    while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos) ++i;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    while (i < text.size() && std::string_view("hlLqjzt").find(text[i]) != std::string_view::npos) ++i;
    if (i == text.size() || std::string_view("diouxXeEfgGcsp").find(text[i]) == std::string_view::npos) {
      return signature + "?";
    }
    signature += '%';
    signature += text[i];
  }
  return signature;
}

TEST(PrintfSignature, ReadsDirectivesInOrder) {
  const struct {
    const char* text;
    const char* signature;
  } cases[] = {
      {"plain", ""},           {"100%% sure", ""},         {"%s and %d", "%s%d"},
      {"%-10s|%5.2f", "%s%f"}, {"%ld items", "%d"},        {"broken %", "?"},
      {"%y unknown", "?"},     {"%s%%%s", "%s%s"},         {"%1 from %2 to %3.", "%1%2%3"},
      {"%12s", "%s"},          {"at least %1!d! long", "%1!d!"},
      {"%1!d", "%1?"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintfSignature(c.text), c.signature) << c.text;
}

class LanguageLibrary : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibrary(BinPath("Gatrix.ENU").c_str());
    ASSERT_NE(module_, nullptr);
    table_ = GetResourceTable(module_);
    ASSERT_NE(table_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  const ResourceTable* table_ = nullptr;
};

TEST_F(LanguageLibrary, EveryDeclaredStringHasATextWithItsSignature) {
  std::map<uint32_t, std::string> texts;
  for (size_t i = 0; i < table_->string_count; ++i) {
    EXPECT_TRUE(texts.emplace(table_->strings[i].id, table_->strings[i].text).second)
        << "string " << table_->strings[i].id << " twice";
    // Lookups halve the table.
    if (i > 0) {
      EXPECT_LT(table_->strings[i - 1].id, table_->strings[i].id) << i;
    }
  }
  std::set<uint32_t> declared;
  for (const StringIdDeclaration& declaration : kStringIdDeclarations) {
    EXPECT_TRUE(declared.insert(declaration.id).second)
        << declaration.name << " reuses id " << declaration.id;
    auto text = texts.find(declaration.id);
    if (text == texts.end()) {
      ADD_FAILURE() << declaration.name << " (" << declaration.id << ") has no text";
      continue;
    }
    EXPECT_FALSE(text->second.empty()) << declaration.name;
    EXPECT_EQ(PrintfSignature(text->second), declaration.signature)
        << declaration.name << ": \"" << text->second << "\"";
  }
  for (const auto& [id, text] : texts) {
    EXPECT_TRUE(declared.count(id)) << "text without a declared id: " << id << " \"" << text << "\"";
  }
}

TEST_F(LanguageLibrary, NodeMenuHoldsTenSubMenusOfDeclaredCommands) {
  const MenuResource* menu = FindMenuResource(module_, IDR_NODE_MENU);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->item_count, static_cast<size_t>(kNodeMenuCount));
  std::set<uint32_t> commands;
  for (const CommandIdDeclaration& declaration : kCommandIdDeclarations) {
    commands.insert(declaration.id);
  }
  for (size_t i = 0; i < menu->item_count; ++i) {
    const MenuItemResource& popup = menu->items[i];
    EXPECT_TRUE(popup.flags & kMenuItemPopup) << "sub-menu " << i;
    EXPECT_GT(popup.item_count, 0u) << "sub-menu " << i;
    for (size_t k = 0; k < popup.item_count; ++k) {
      const MenuItemResource& item = popup.items[k];
      if (item.flags & kMenuItemSeparator) continue;
      EXPECT_TRUE(commands.count(item.id)) << "sub-menu " << i << " item " << k << ": " << item.id;
      ASSERT_NE(item.text, nullptr);
      EXPECT_NE(item.text[0], '\0');
    }
  }
}

// The header fields are read at their offsets in the BMP format, independently of the
// platform's parser.
TEST_F(LanguageLibrary, NodeImagesAreThirtyImagesInOneStrip) {
  const BitmapResource* bitmap = FindBitmapResource(module_, IDB_NODE_IMAGES);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_GE(bitmap->size, 54u);
  const uint8_t* b = bitmap->bytes;
  auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; };
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(u32(2), 23094u);  // 54 bytes of headers + 16 rows of 480 * 3 bytes
  EXPECT_EQ(bitmap->size, 23094u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 480u);
  EXPECT_EQ(u32(22), 16u);
  EXPECT_EQ(u16(26), 1u);
  EXPECT_EQ(u16(28), 24u);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(480, kNodeImageSize * kNodeImagesPerState * kNodeImageStates);
}

// A state's block differs from the block before it only by its mark, so the three blocks are
// told apart and the ten kinds within a block are distinct images.
TEST_F(LanguageLibrary, NodeImagesDifferByKindAndState) {
  const BitmapResource* bitmap = FindBitmapResource(module_, IDB_NODE_IMAGES);
  ASSERT_NE(bitmap, nullptr);
  auto image = [&](int index) {
    std::string pixels;
    for (int row = 0; row < 16; ++row) {
      const size_t at = 54 + size_t(row) * 1440 + size_t(index) * 16 * 3;
      pixels.append(reinterpret_cast<const char*>(bitmap->bytes + at), 16 * 3);
    }
    return pixels;
  };
  std::set<std::string> images;
  for (int i = 0; i < 30; ++i) images.insert(image(i));
  EXPECT_EQ(images.size(), 30u);
}

}  // namespace
