/*
 * Parses the menu/dialog script line by line into the menus, dialogs and bitmaps of GenResources.
 * Run tokenizes each line and Dispatch sends it by its first word to a handler. "menu" and "popup"
 * push an item list onto menu_stack_, "dialog" sets dialog_, and "end" closes the innermost of
 * these. Menus, dialogs and bitmaps may open only at top level, and the first fault throws
 * SourceError carrying the current line.
 */
#include <map>
#include <set>

#include "platform/resources/resource_types.h"
#include "resources/generator/node_images.h"
#include "resources/generator/parsers.h"
#include "resources/generator/source_text.h"

namespace {

// Maps the kind word of a control line to the ControlKind enumerator name stored in
// GenControl::kind.
const std::map<std::string, std::string> kControlKinds = {
    {"static", "kStatic"},     {"edit", "kEdit"},         {"password", "kPasswordEdit"},
    {"checkbox", "kCheckBox"}, {"radio", "kRadioButton"}, {"listbox", "kListBox"},
    {"combobox", "kComboBox"}, {"tab", "kTab"},           {"button", "kButton"},
    {"groupbox", "kGroupBox"}, {"slider", "kSlider"},
};

// Option words of a control line and the flag bits they OR into GenControl::flags.
const std::map<std::string, uint32_t> kControlFlags = {
    {"readonly", kControlReadOnly}, {"multiline", kControlMultiLine},
    {"disabled", kControlDisabled}, {"hidden", kControlHidden},
    {"group", kControlGroupStart},  {"default", kControlDefault},
    {"multiselect", kControlMultiSelect}, {"sorted", kControlSorted},
};

class UiParser {
 public:
  UiParser(const std::string& file, GenResources* resources) : file_(file), out_(resources) {}

  void Run() {
    std::vector<SourceLine> lines = ReadSourceLines(file_);
    for (const SourceLine& line : lines) {
      line_ = line.number;
      // Leading blanks are allowed before a keyword or a '#' comment, so every line that reaches
      // Tokenize yields at least one token and tokens[0] exists.
      const size_t first = line.text.find_first_not_of(" \t");
      if (first == std::string::npos || line.text[first] == '#') continue;
      std::vector<Token> tokens = Tokenize(line.text, file_, line_);
      if (tokens[0].quoted) Fail("a line must start with a keyword");
      Dispatch(tokens);
    }
    // A menu, popup or dialog still open at the end of the file is reported at the file's last
    // line.
    if (!menu_stack_.empty() || dialog_ != nullptr) {
      line_ = lines.empty() ? 0 : lines.back().number;
      Fail("missing \"end\" at the end of the file");
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw SourceError(file_, line_, message);
  }

  // The counts include the keyword itself: Expect(tokens, 3, 5) for "item" allows an id, a text
  // and up to two options.
  void Expect(const std::vector<Token>& tokens, size_t at_least, size_t at_most) const {
    if (tokens.size() < at_least || tokens.size() > at_most) {
      Fail("wrong number of words for \"" + tokens[0].text + "\"");
    }
  }

  const std::string& Text(const Token& token) const {
    if (!token.quoted) Fail("expected a quoted text, found '" + token.text + "'");
    return token.text;
  }

  const std::string& Word(const Token& token) const {
    if (token.quoted) Fail("expected a word, found a quoted text");
    return token.text;
  }

  void Dispatch(const std::vector<Token>& tokens) {
    const std::string& keyword = tokens[0].text;
    if (keyword == "menu") return OpenMenu(tokens);
    if (keyword == "popup") return OpenPopup(tokens);
    if (keyword == "item") return AddItem(tokens);
    if (keyword == "separator") return AddSeparator(tokens);
    if (keyword == "dialog") return OpenDialog(tokens);
    if (keyword == "control") return AddControl(tokens);
    if (keyword == "bitmap") return AddBitmap(tokens);
    if (keyword == "end") return Close(tokens);
    Fail("unknown keyword '" + keyword + "'");
  }

  void RequireTopLevel() const {
    if (!menu_stack_.empty() || dialog_ != nullptr) Fail("not allowed inside a menu or dialog");
  }

  // The innermost open list: either the top-level items of a menu or the items of the deepest open
  // popup.
  std::vector<GenMenuItem>* CurrentItems() {
    if (menu_stack_.empty()) Fail("outside a menu");
    return menu_stack_.back();
  }

  // A menu opens only at top level, so the push_back onto out_->menus never happens while
  // menu_stack_ holds pointers into an earlier menu's items.
  void OpenMenu(const std::vector<Token>& tokens) {
    RequireTopLevel();
    Expect(tokens, 2, 2);
    const uint32_t id = ParseId(Word(tokens[1]), file_, line_);
    if (!menu_ids_.insert(id).second) Fail("menu " + std::to_string(id) + " is defined twice");
    out_->menus.push_back({id, {}});
    menu_stack_.push_back(&out_->menus.back().items);
  }

  // Items are only appended to the innermost open list, so pointers to outer lists stay valid.
  void OpenPopup(const std::vector<Token>& tokens) {
    std::vector<GenMenuItem>* items = CurrentItems();
    Expect(tokens, 2, 3);
    GenMenuItem item;
    item.flags = kMenuItemPopup | ItemFlags(tokens, 2);
    item.text = Text(tokens[1]);
    items->push_back(std::move(item));
    menu_stack_.push_back(&items->back().items);
  }

  void AddItem(const std::vector<Token>& tokens) {
    std::vector<GenMenuItem>* items = CurrentItems();
    Expect(tokens, 3, 5);
    GenMenuItem item;
    item.id = ParseId(Word(tokens[1]), file_, line_);
    item.text = Text(tokens[2]);
    item.flags = ItemFlags(tokens, 3);
    items->push_back(std::move(item));
  }

  // Reads option words from `from` to the end; repeating an option is accepted and only sets the
  // same bit again.
  uint32_t ItemFlags(const std::vector<Token>& tokens, size_t from) const {
    uint32_t flags = 0;
    for (size_t i = from; i < tokens.size(); ++i) {
      const std::string& word = Word(tokens[i]);
      if (word == "grayed") {
        flags |= kMenuItemGrayed;
      } else if (word == "checked") {
        flags |= kMenuItemChecked;
      } else {
        Fail("unknown menu item option '" + word + "'");
      }
    }
    return flags;
  }

  void AddSeparator(const std::vector<Token>& tokens) {
    std::vector<GenMenuItem>* items = CurrentItems();
    Expect(tokens, 1, 1);
    GenMenuItem item;
    item.flags = kMenuItemSeparator;
    items->push_back(std::move(item));
  }

  // dialog_ points into out_->dialogs, and a new dialog is pushed only when no dialog is open, so
  // no push_back moves the dialog it points at.
  void OpenDialog(const std::vector<Token>& tokens) {
    RequireTopLevel();
    Expect(tokens, 3, 3);
    const uint32_t id = ParseId(Word(tokens[1]), file_, line_);
    if (!dialog_ids_.insert(id).second) Fail("dialog " + std::to_string(id) + " is defined twice");
    out_->dialogs.push_back({id, Text(tokens[2]), {}});
    dialog_ = &out_->dialogs.back();
    // Control ids need to be unique only within one dialog.
    control_ids_.clear();
  }

  void AddControl(const std::vector<Token>& tokens) {
    if (dialog_ == nullptr) Fail("\"control\" outside a dialog");
    // Any number of option words may follow the caption, so only the minimum count is checked.
    if (tokens.size() < 4) Fail("expected control <id> <kind> \"<caption>\"");
    GenControl control;
    control.id = ParseId(Word(tokens[1]), file_, line_);
    if (!control_ids_.insert(control.id).second) {
      Fail("control " + std::to_string(control.id) + " appears twice in this dialog");
    }
    auto kind = kControlKinds.find(Word(tokens[2]));
    if (kind == kControlKinds.end()) Fail("unknown control kind '" + tokens[2].text + "'");
    control.kind = kind->second;
    control.caption = Text(tokens[3]);
    for (size_t i = 4; i < tokens.size(); ++i) {
      const std::string& word = Word(tokens[i]);
      // "limit" takes the next word as its value, parsed by ParseId and so held to 1 to 65535; for
      // example, "limit 32" sets control.limit to 32.
      if (word == "limit") {
        if (++i == tokens.size()) Fail("\"limit\" needs a number");
        control.limit = ParseId(Word(tokens[i]), file_, line_);
        continue;
      }
      auto flag = kControlFlags.find(word);
      if (flag == kControlFlags.end()) Fail("unknown control option '" + word + "'");
      control.flags |= flag->second;
    }
    dialog_->controls.push_back(std::move(control));
  }

  void AddBitmap(const std::vector<Token>& tokens) {
    RequireTopLevel();
    Expect(tokens, 3, 3);
    const uint32_t id = ParseId(Word(tokens[1]), file_, line_);
    // Bitmap ids are checked against the bitmaps already drawn; node-images is the only known
    // drawing, and each such line draws a new strip.
    for (const GenBitmap& bitmap : out_->bitmaps) {
      if (bitmap.id == id) Fail("bitmap " + std::to_string(id) + " is defined twice");
    }
    if (Word(tokens[2]) != "node-images") Fail("unknown drawing '" + tokens[2].text + "'");
    out_->bitmaps.push_back({id, DrawNodeImages()});
  }

  // Menus and dialogs never nest in each other, so at most one kind is open. Each "end" pops one
  // menu level, closing a popup before its menu.
  void Close(const std::vector<Token>& tokens) {
    Expect(tokens, 1, 1);
    if (!menu_stack_.empty()) {
      menu_stack_.pop_back();
    } else if (dialog_ != nullptr) {
      dialog_ = nullptr;
    } else {
      Fail("\"end\" without an open menu or dialog");
    }
  }

  // A reference to the caller's file name, which must outlive the parser; ParseUiScript holds the
  // string for the whole of Run.
  const std::string& file_;
  GenResources* out_;
  int line_ = 0;
  // The item lists of the open menu and of its open popups, outermost first.
  std::vector<std::vector<GenMenuItem>*> menu_stack_;
  GenDialog* dialog_ = nullptr;
  std::set<uint32_t> menu_ids_;
  std::set<uint32_t> dialog_ids_;
  std::set<uint32_t> control_ids_;
};

}  // namespace

void ParseUiScript(const std::string& file, GenResources* resources) {
  UiParser(file, resources).Run();
}
