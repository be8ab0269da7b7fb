// The check-out rules of the commands that change a host item through an extension object (a
// project's groups, a library part): an item nobody holds (or a missing one) is changed in one
// step, so that each commit is checked in as it is made and a crash never leaves it held; an
// item held here stays held and the change goes into the holder's working document; one held by
// another user or on another machine refuses the change, naming the holder.
#pragma once

#include <string>

#include "host/one_step_change.h"
#include "hostapi/gdx_storage.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

class ItemChange {
 public:
  // `gdx_local` is a host's login object whose store holds the item.
  ItemChange(IUnknown* gdx_local, std::u16string_view folder, std::u16string_view name);
  ~ItemChange();
  ItemChange(const ItemChange&) = delete;
  ItemChange& operator=(const ItemChange&) = delete;

  // True once the change may be made; false after a message under `command` naming `what` (the
  // object the item keeps, as the message shows it).
  bool Begin(const char* command, const std::string& what);
  // Ends a one-step change that Begin started (its commits are checked in already).
  void End();

 private:
  ComPtr<IGdxStorage> storage_;
  ComPtr<IGdxOneStepChange> one_step_;
  Bstr folder_;
  Bstr name_;
  bool one_step_taken_ = false;
};
