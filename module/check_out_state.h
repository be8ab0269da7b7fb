// The data set's check-out state folded for node images and command enabling: every node asks
// the manager through the host's extension list.
#pragma once

#include "hostapi/gdx_extensions.h"

// 0 not checked out (and any state other than 1 to 4), 1 checked out by the current user,
// 2 another source-control state. Never fails: 0 when the manager cannot be asked.
int GetCheckOutState(IGdxExtensions* extensions);

// Images of bitmap 201 come in three blocks of ten, one per folded state.
inline int NodeImageIndex(int folded_state, int offset) { return folded_state * 10 + offset; }
