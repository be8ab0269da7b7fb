// The check-out rules of the commands that change a host item through an extension object: the
// item's check-out is taken when it is free (a missing item is created held) and given back
// once the change is committed, or undone after a failure; an item held here stays held; one
// held by another user or on another machine refuses the change, naming the holder.
#pragma once

#include <string>

#include "hostapi/gdx_storage.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

class ItemChange {
 public:
  // `gdx_local` is the host's login object whose store holds the item.
  ItemChange(IUnknown* gdx_local, std::u16string_view folder, std::u16string_view name);

  // True once the current user holds the item here; false after a message under `command`
  // naming `what` (the object the item keeps, as the message shows it).
  bool Begin(const char* command, const std::string& what);
  // Checks the item in after a change that was `done`, or undoes the check-out, when Begin took
  // it; false after a message when that fails.
  bool End(const char* command, bool done);

 private:
  HRESULT CreateHeld();

  ComPtr<IGdxStorage> storage_;
  ComPtr<IGdxSourceControl> source_control_;
  Bstr folder_;
  Bstr name_;
  bool taken_ = false;
};
