// What the command-line tests give a login: the password each user of a new data set logs in
// with, as the first line of standard input.
#pragma once

#include <string>

#include "tests/support/host_run.h"

#ifndef GATRIX_TEST_ADMIN_PASSWORD
#error "the test build defines GATRIX_TEST_ADMIN_PASSWORD"
#endif

// "_Administrator"'s password in this build.
inline const std::string kAdminPassword = GATRIX_TEST_ADMIN_PASSWORD;

// The login's line for the built-in administrator.
inline std::string AdminLogin() { return kAdminPassword + "\n"; }

// Makes `name` a user who logs in with `password`, as a new data set's "Administrator" (empty
// password) does it at the command line of the built gatrix-host: check-out, add-user,
// check-in. False when a step fails.
inline bool AddUserAtCommandLine(const std::string& home, const std::string& name,
                                 const std::string& password) {
  const std::string admin = "--home '" + home + "' --user Administrator --password-stdin ";
  return RunHostBinary(admin + "checkout", "\n").exit_code == 0 &&
         RunHostBinary(admin + "add-user '" + name + "'",
                       "\n" + password + "\n" + password + "\n")
                 .exit_code == 0 &&
         RunHostBinary(admin + "checkin", "\n").exit_code == 0;
}
