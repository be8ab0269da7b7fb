// The host's audit trail: records posted by extensions, stored in the audit table of the store
// file with the time, the login user and the machine that the host adds. Entries are kept in
// the order they were posted, across all processes sharing the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/store_database.h"
#include "host/store_project.h"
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

// Records of changes to the data set that its holder made wait for the commit that stores those
// changes and are written in its transaction: a change that was never stored leaves no record.
class AuditLog final : public StoreCommitCompanion {
 public:
  AuditLog(std::shared_ptr<StoreDatabase> database, std::string login_user, std::string machine);

  // Adds the host's fields (time, login user, machine) to what the poster filled.
  HRESULT Post(const AuditEntry& entry);
  // Like Post, but the record waits for the next commit of the data set.
  HRESULT Defer(const AuditEntry& entry);
  // At the end of a command: records that no commit followed are written now (the command
  // stored nothing after them); those whose commit failed are dropped with the change.
  HRESULT FlushDeferred();
  HRESULT ReadAll(std::vector<AuditEntry>* entries);

  // StoreCommitCompanion
  HRESULT WriteInCommit(std::string_view folder, std::string_view name) override;
  void CommitEnded(std::string_view folder, std::string_view name, bool stored) override;

 private:
  HRESULT Insert(const AuditEntry& entry, DATE posted);

  std::shared_ptr<StoreDatabase> database_;
  std::string login_user_;
  std::string machine_;
  std::vector<std::pair<AuditEntry, DATE>> deferred_;
  bool deferred_commit_failed_ = false;
};
