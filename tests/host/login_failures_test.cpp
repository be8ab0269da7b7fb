// The host's count of failed logins in the store: counted per name with ASCII letter case
// folded, a lock from the attempt that reaches the limit on, attempts refused while it runs,
// and a count that starts again after a right password or once the lock has run out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "host/login_failures.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

constexpr DATE kStart = 46000.25;
constexpr double kMinute = 1.0 / (24 * 60);

class LoginFailuresTest : public testing::Test {
 protected:
  StoreDatabase& Database() { return local_->store().database(); }

  // An attempt's outcome as "count/was locked/locked", so that a failure reads at a glance.
  std::string Attempt(LoginFailures& failures, const char* name, DATE now) {
    LoginFailures::Attempt attempt;
    EXPECT_EQ(failures.CountAttempt(name, now, &attempt), S_OK);
    return std::to_string(attempt.failures) + (attempt.was_locked ? "/was" : "/-") +
           (attempt.locked ? "/locked" : "/-");
  }

  HomeFolder home_;
  ComPtr<GdxLocal> local_ = MakeLocal(home_.path(), "alice", "m1");
};

TEST_F(LoginFailuresTest, TheThirdFailureLocksTheNameUntilThePeriodRunsOut) {
  LoginFailures failures(Database(), 15);
  // One name in any spelling; the attempt that reaches the limit is still checked.
  EXPECT_EQ(Attempt(failures, "Bob", kStart), "1/-/-");
  EXPECT_EQ(Attempt(failures, "BOB", kStart), "2/-/-");
  EXPECT_EQ(Attempt(failures, "bob", kStart + kMinute), "3/-/locked");
  EXPECT_EQ(Attempt(failures, "Bob", kStart + 2 * kMinute), "4/was/locked");
  EXPECT_EQ(Attempt(failures, "carol", kStart), "1/-/-") << "each name counts alone";
  // Attempts during the lock do not make it longer: it runs from the third failure.
  EXPECT_EQ(Attempt(failures, "bob", kStart + 15.5 * kMinute), "5/was/locked");
  EXPECT_EQ(Attempt(failures, "bob", kStart + 16.5 * kMinute), "1/-/-")
      << "a lock that ran out starts the count again";

  // A right password starts it again too, and ends a lock at once.
  EXPECT_EQ(Attempt(failures, "bob", kStart + 17 * kMinute), "2/-/-");
  EXPECT_EQ(Attempt(failures, "bob", kStart + 17 * kMinute), "3/-/locked");
  EXPECT_EQ(failures.Clear("BOB"), S_OK);
  int64_t count = -1;
  EXPECT_EQ(failures.CountOf("bob", &count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Attempt(failures, "bob", kStart + 17 * kMinute), "1/-/-");
  local_->Shutdown();
}

TEST_F(LoginFailuresTest, WithoutALockPeriodFailuresCountButNeverLock) {
  LoginFailures off(Database(), 0);
  for (int i = 0; i < 4; ++i) Attempt(off, "bob", kStart);
  EXPECT_EQ(Attempt(off, "bob", kStart), "5/-/-");
  // Switched on, the count stands: the lock runs from the failure that reached the limit.
  LoginFailures on(Database(), 15);
  EXPECT_EQ(Attempt(on, "bob", kStart + kMinute), "6/was/locked");
  EXPECT_EQ(Attempt(on, "bob", kStart + 20 * kMinute), "1/-/-");
  local_->Shutdown();
}

// Another process's count is the same count: every connection raises it in one statement.
TEST_F(LoginFailuresTest, ConnectionsSideBySideAddToOneCount) {
  ComPtr<GdxLocal> other = MakeLocal(home_.path(), "bob", "m2");
  LoginFailures mine(Database(), 15);
  LoginFailures theirs(other->store().database(), 15);
  EXPECT_EQ(Attempt(mine, "bob", kStart), "1/-/-");
  EXPECT_EQ(Attempt(theirs, "bob", kStart), "2/-/-");
  EXPECT_EQ(Attempt(mine, "bob", kStart), "3/-/locked");
  EXPECT_EQ(Attempt(theirs, "bob", kStart), "4/was/locked");
  other->Shutdown();
  local_->Shutdown();
}

// A store of the schema before the count: a reader finds no failures and changes nothing, the
// first writer adds the table.
TEST_F(LoginFailuresTest, AnEarlierStoreGainsTheCountFromItsFirstWriter) {
  ASSERT_EQ(local_->projects().AddProject({"P1", "Plant one"}), S_OK);
  local_->Shutdown();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(home_.store().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE login_failures; PRAGMA user_version = 4", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  ComPtr<GdxLocal> reader = MakeLocal(home_.path(), "bob", "m2", 2000, /*read_only=*/true);
  int64_t count = -1;
  EXPECT_EQ(LoginFailures(reader->store().database(), 15).CountOf("bob", &count), S_OK);
  EXPECT_EQ(count, 0);
  LoginFailures::Attempt attempt;
  EXPECT_EQ(LoginFailures(reader->store().database(), 15).CountAttempt("bob", kStart, &attempt),
            STG_E_ACCESSDENIED);
  reader->Shutdown();
  EXPECT_EQ(StoreVersion(home_.store()), 4);

  local_ = MakeLocal(home_.path(), "alice", "m1");
  LoginFailures writer(Database(), 15);
  EXPECT_EQ(Attempt(writer, "bob", kStart), "1/-/-");
  EXPECT_EQ(StoreVersion(home_.store()), 5);
  HostProject project;
  EXPECT_EQ(local_->projects().FindProject("P1", &project), S_OK) << "earlier data stays";
  local_->Shutdown();
}

}  // namespace
}  // namespace host_test
