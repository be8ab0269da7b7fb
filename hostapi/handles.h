// Opaque handles that host interfaces pass: windows, menus and bitmaps. The declarations match
// the platform's user-interface and resource headers, so either may be included with this one.
#pragma once

struct HWND__;
using HWND = HWND__*;
struct MenuHandle;
using HMENU = MenuHandle*;
struct BitmapHandle;
using HBITMAP = BitmapHandle*;
