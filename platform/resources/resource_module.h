// Finds the resource tables of a loaded resource module and single resources in them. A null
// module means the current module state's resource handle.
#pragma once

#include "platform/com/types.h"
#include "platform/modules/module.h"
#include "platform/resources/resource_types.h"

// Null when the module exports no table or one of another version.
const ResourceTable* GetResourceTable(HINSTANCE module);

const StringResource* FindStringResource(HINSTANCE module, UINT id);
const MenuResource* FindMenuResource(HINSTANCE module, UINT id);
const BitmapResource* FindBitmapResource(HINSTANCE module, UINT id);
const DialogResource* FindDialogResource(HINSTANCE module, UINT id);
