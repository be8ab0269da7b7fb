// Reading the menus the extension's nodes build, as a person reads them before clicking.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/types.h"
#include "platform/resources/menu.h"

// The text of the item at `position`; empty for none.
std::u16string MenuItemText(HMENU menu, int position);

// The first command in [first, first + count), in menu order and in sub-menus too, whose text
// is `text` (ASCII letter case aside); 0 for none.
LONG FindMenuCommand(HMENU menu, LONG first, LONG count, std::u16string_view text);
