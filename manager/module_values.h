// Values the manager shares with the whole module: the module's one lock and the first image
// index of the manager's bitmap in the navigator, which the project group nodes report too.
#pragma once

#include <mutex>

#include "platform/com/types.h"

// The extension's only lock; it guards the module-wide network start-up count.
std::mutex& ModuleMutex();

// 0 while the manager has added no images to the navigator.
LONG ModuleFirstImage();
void SetModuleFirstImage(LONG first_image);
