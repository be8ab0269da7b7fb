// The companion help topic of a user record's property, by its dispatch id, as the user's node
// and its members below the groups show it; an id without a topic of its own is the topic.
#pragma once

#include "platform/com/types.h"

inline LONG UserPropertyHelpTopic(DISPID id) {
  switch (id) {
    case 3: return 3014;
    case 4: return 3013;
    case 5: return 3012;
    case 6: return 3016;
    case 7: return 3011;
    case 8: return 3010;
    case 9: return 3017;
    case 10: return 3009;
    case 11: return 3008;
    case 12: return 3006;
    case 13: return 3005;
    case 14: return 3007;
    case 16: return 3015;
    default: return id;
  }
}
