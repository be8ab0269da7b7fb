// The login of a command that runs the manager is checked on that command's own manager, so
// that the data set is read once: the manager's class is counted in the process's class table.
// A refused login is still counted, and the holder's manager saves nothing when it stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "apps/gatrix-host/manager_session.h"
#include "idl/gatrix_classes.h"
#include "platform/com/com_object.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"
#include "tests/apps/command_fixture.h"
#include "tests/support/login_lock.h"

namespace {

// Stands for the manager's class: makes each manager through the extension's own factory and
// counts them.
class CountingManagerFactory : public ComObject<CountingManagerFactory, IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    ++made;
    return real->CreateInstance(outer, riid, object);
  }
  HRESULT LockServer(BOOL lock) override { return real->LockServer(lock); }

  ComPtr<IClassFactory> real;
  int made = 0;
};

class LoginOnTheCommandsManager : public InProcessCommands {
 protected:
  void SetUp() override {
    InProcessCommands::SetUp();
    module_ = LoadLibrary(options_.extension.c_str());
    ASSERT_NE(module_, nullptr);
    const auto get_class_object = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
        GetProcAddress(module_, "DllGetClassObject"));
    ASSERT_NE(get_class_object, nullptr);
    ASSERT_EQ(CountingManagerFactory::CreateObject(&factory_), S_OK);
    ASSERT_EQ(get_class_object(CLSID_ZARGatrix, IID_IClassFactory,
                               factory_->real.ReleaseAndGetVoidAddress()),
              S_OK);
    ASSERT_EQ(RegisterClassFactory(CLSID_ZARGatrix, factory_.Get()), S_OK);
  }
  void TearDown() override {
    RevokeClassFactory(CLSID_ZARGatrix);
    factory_.Reset();
    if (module_ != nullptr) FreeLibrary(module_);
    InProcessCommands::TearDown();
  }

  // The version of the holder's working copy of the data set, read straight from the store.
  int64_t WorkingVersion() {
    return host_test::StoreInteger(options_.home + "/store.db",
                                   "SELECT version FROM working_documents");
  }

  HMODULE module_ = nullptr;
  ComPtr<CountingManagerFactory> factory_;
};

TEST_F(LoginOnTheCommandsManager, OneManagerChecksTheLoginAndRunsTheCommand) {
  // The holder of the check-out: each command's manager saves the working copy when it stops.
  ASSERT_EQ(RunAs("Administrator", RunCheckOutCommand, {}).exit_code, 0);
  const int64_t checked_out = WorkingVersion();
  ASSERT_GE(checked_out, 0);

  factory_->made = 0;
  CommandOutcome run = RunWithInput("Administrator", RunUsersCommand, {}, "wrong\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "gatrix-host: login failed: wrong password\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(factory_->made, 1);
  EXPECT_EQ(StoredLoginFailures(options_.home, "administrator"), 1);
  EXPECT_EQ(WorkingVersion(), checked_out) << "a refused login saves nothing";

  factory_->made = 0;
  run = RunAs("Administrator", RunUsersCommand, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Administrator\n_Administrator\nEveryone\n");
  EXPECT_EQ(factory_->made, 1) << "the login's manager runs the command";
  EXPECT_EQ(StoredLoginFailures(options_.home, "administrator"), 0);
  EXPECT_GT(WorkingVersion(), checked_out) << "the holder's command saves when it stops";
}

}  // namespace
