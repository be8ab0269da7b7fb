// What the host decides at start about its local service: where the store lives, who is logged
// in on which machine, and whether auditing is on. Tests and the host command line fill it.
#pragma once

#include <string>

#include "platform/com/types.h"

struct GdxLocalOptions {
  std::string home;                     // folder of the store file
  std::string store_file = "store.db";  // name of the store file inside `home`
  std::string user;                     // the login user
  std::string machine;                  // this machine's name
  LONG login_state = 2;                 // 0..3; 2 = logged in with a server connection
  std::string server;
  std::string server_alias;
  bool audit_enabled = true;   // the home owner's setting in the home's registry
  int busy_timeout_ms = 5000;  // how long to wait for another process's lock
  // Commands that only read open the store read-only, so a user who may only read the home can
  // run them.
  bool read_only = false;
};
