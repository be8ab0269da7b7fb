// The host's audit trail: records posted by extensions, stored in the audit table of the store
// file with the time, the login user and the machine that the host adds. Entries are kept in
// the order they were posted, across all processes sharing the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/store_database.h"
#include "platform/com/types.h"

struct AuditEntry {
  int64_t id = 0;  // order of posting
  DATE posted = 0;
  std::string login_user;
  std::string machine;
  LONG kind = 0;
  std::optional<std::string> title;
  std::optional<std::string> message;
  std::optional<std::string> source;
  std::optional<std::string> object_name;
};

class AuditLog {
 public:
  AuditLog(std::shared_ptr<StoreDatabase> database, std::string login_user, std::string machine);

  // Adds the host's fields (time, login user, machine) to what the poster filled.
  HRESULT Post(const AuditEntry& entry);
  HRESULT ReadAll(std::vector<AuditEntry>* entries);

 private:
  std::shared_ptr<StoreDatabase> database_;
  std::string login_user_;
  std::string machine_;
};
