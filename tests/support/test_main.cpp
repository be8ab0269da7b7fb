// The main of every test executable: runs the tests and fails any test after which more COM
// objects are alive than before it, in the test executable or in the platform library.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/com/module_counts.h"

namespace {

class LeakListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    own_ = ThisModule().objects.load();
    platform_ = PlatformModuleCounts().objects.load();
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    const long own = ThisModule().objects.load() - own_;
    const long platform = PlatformModuleCounts().objects.load() - platform_;
    if (own != 0 || platform != 0) {
      std::fprintf(stderr, "LEAK: %s.%s left %ld object(s) alive (%ld in the platform library)\n",
                   info.test_suite_name(), info.name(), own + platform, platform);
      leaked = true;
    }
  }
  bool leaked = false;

 private:
  long own_ = 0;
  long platform_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* listener = new LeakListener;
  testing::UnitTest::GetInstance()->listeners().Append(listener);  // the listener list owns it
  int result = RUN_ALL_TESTS();
  if (listener->leaked && result == 0) {
    std::fprintf(stderr, "FAILED: objects were left alive\n");
    result = 1;
  }
  return result;
}
