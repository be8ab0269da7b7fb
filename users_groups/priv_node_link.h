// The name under which a group holds its Users and Permissions nodes: the same child link as
// every parent's (com_node_link.h).
#pragma once

#include "users_groups/com_node_link.h"

template <typename Priv>
using PrivNodeLink = ComNodeLink<Priv>;
