// What the command-line tests give a login: the password each user of a new data set logs in
// with, as the first line of standard input.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tests/support/host_run.h"

#ifndef GATRIX_TEST_ADMIN_PASSWORD
#error "the test build defines GATRIX_TEST_ADMIN_PASSWORD"
#endif

// "_Administrator"'s password in this build.
inline const std::string kAdminPassword = GATRIX_TEST_ADMIN_PASSWORD;

// The login's line for the built-in administrator.
inline std::string AdminLogin() { return kAdminPassword + "\n"; }

// The login's line for a command line that begins "--user NAME": the password `passwords`
// gives NAME (a new data set's "Administrator" has the empty one); the built-in
// administrator's for any other.
inline std::string LoginLineFor(const std::string& arguments,
                                const std::map<std::string, std::string>& passwords = {}) {
  constexpr std::string_view kUser = "--user ";
  if (!arguments.starts_with(kUser)) return AdminLogin();
  const std::string name = arguments.substr(kUser.size(), arguments.find(' ', kUser.size()) -
                                                              kUser.size());
  if (const auto found = passwords.find(name); found != passwords.end()) {
    return found->second + "\n";
  }
  return name == "Administrator" ? "\n" : AdminLogin();
}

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
