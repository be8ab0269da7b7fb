// The system helpers: version record, trace line, the running-program test on the test process
// itself, and the running-instance test against a stand-in of the host's object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "hostapi/running_instance.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/hresult.h"
#include "platform/com/runtime.h"
#include "platform/system/trace.h"
#include "util/debug_trace.h"
#include "util/process_running.h"
#include "util/product_instance.h"
#include "util/system_version.h"

namespace {

namespace fs = std::filesystem;

// Collects each trace line written while it lives. sink_ is declared after lines_, so it is built
// after the vector it fills and destroyed before it.
class TraceLines {
 public:
  TraceLines() : sink_([this](std::string_view text) { lines_.emplace_back(text); }) {}
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  ScopedTraceSink sink_;
};

TEST(SystemVersion, ExtendedRecordFirstThenTheBasicOne) {
  OSVERSIONINFOEXA info = OsVersionInfo();
  // The size field tells which record was filled: 156 is the extended one, whose product type here
  // reads 1.
  EXPECT_EQ(info.dwOSVersionInfoSize, 156u);
  EXPECT_EQ(info.dwPlatformId, 2u);
  EXPECT_EQ(info.wProductType, 1);

  // With the extended query made unavailable, the basic record (size 148) comes back with the same
  // platform id and no product type.
  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_NT, /*extended_available=*/false);
  info = OsVersionInfo();
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwPlatformId, 2u);
  EXPECT_EQ(info.wProductType, 0);

  // With the first flag false, the size is still 148 but the platform id stays 0.
  SetOsVersionForTesting(false, VER_PLATFORM_WIN32_NT);
  info = OsVersionInfo();
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwPlatformId, 0u);
  ResetOsVersionForTesting();
}

TEST(SystemVersion, SixtyFourBitTests) {
  // The build machines are 64-bit kernels; a 64-bit build is never a WOW64 process.
  EXPECT_TRUE(IsNative64Bit());
  // A 32-bit build on a 64-bit kernel is the WOW64 case, so the answer follows the pointer size.
  EXPECT_EQ(IsWow64Process32(), sizeof(void*) == 4);
}

TEST(DebugTrace, FormatsOneLineAndCutsLongText) {
  TraceLines trace;
  // Each Trace call gives one line with a newline added. Text over 8190 characters is cut to 8190,
  // and text of exactly 8190 passes whole, so 9000 'a' become 8190 'a' plus the newline.
  Trace("%s=%d", "x", 42);
  const std::string long_text(9000, 'a');
  Trace("%s", long_text.c_str());
  Trace("%s", std::string(8190, 'b').c_str());
  ASSERT_EQ(trace.lines().size(), 3u);
  EXPECT_EQ(trace.lines()[0], "x=42\n");
  EXPECT_EQ(trace.lines()[1], std::string(8190, 'a') + "\n");
  EXPECT_EQ(trace.lines()[2], std::string(8190, 'b') + "\n");
}

// This test program as a running process, and a copy of it that is not running.
class ProcessRunningTest : public testing::Test {
 protected:
  void SetUp() override {
    char self[PATH_MAX];
    // readlink writes no terminating NUL, so the path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self_ = fs::path(std::string(self, static_cast<size_t>(length)));
  }

  fs::path self_;
};

TEST_F(ProcessRunningTest, FindsThisProcessByNameAndByFolder) {
  const std::string name = self_.filename();
  const std::string folder = self_.parent_path();
  std::string backslashed = folder;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;

  std::string copy_folder = testing::TempDir() + "process_copy_XXXXXX";
  ASSERT_NE(mkdtemp(copy_folder.data()), nullptr);
  fs::copy_file(self_, fs::path(copy_folder) / name);

  // Only the process's own name counts, in its own folder (with or without a trailing slash or
  // backslashes) or with no folder. A copy in a temporary folder does not, nor does the name with
  // a suffix. The last case also fails: it is the name without its last character ('X' put in
  // front, then size-1 characters taken from index 1).
  struct Case { std::string executable; std::string folder; BOOL running; } cases[] = {
      {name, "", TRUE},
      {name, folder, TRUE},
      {name, folder + "/", TRUE},
      {name, backslashed, TRUE},
      {name, copy_folder, FALSE},  // same name, another place: not this process
      {name + "-not", "", FALSE},
      {std::string(name).insert(0, 1, 'X').substr(1, name.size() - 1), "", FALSE},
  };
  for (const auto& c : cases) {
    TraceLines trace;
    // 7 is neither TRUE nor FALSE, so the check shows whether the call wrote running.
    BOOL running = 7;
    EXPECT_EQ(IsProcessRunning(c.executable.c_str(), c.folder.c_str(), &running), 0u);
    EXPECT_EQ(running, c.running) << c.executable << " in " << c.folder;
    ASSERT_EQ(trace.lines().size(), 1u);
    // Each call writes exactly one trace line, and that line holds the result as 1 or 0.
    EXPECT_NE(trace.lines()[0].find(std::string(") result: ") + (c.running ? "1" : "0")),
              std::string::npos);
  }
  fs::remove_all(copy_folder);
}

TEST_F(ProcessRunningTest, BadArgumentsAndAnUnreadableTable) {
  {
    TraceLines trace;
    // A null output pointer, an empty name and a null name each return 87 and write one trace
    // line; a null pointer is printed as (nil).
    EXPECT_EQ(IsProcessRunning("x", "", nullptr), 87u);
    BOOL running = FALSE;
    EXPECT_EQ(IsProcessRunning("", "dir", &running), 87u);
    EXPECT_EQ(IsProcessRunning(nullptr, nullptr, &running), 87u);
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "IsProcessRunning('x', '', (nil)) - Invalid parameter\n");
  }
  TraceLines trace;
  // When the process table cannot be read, the call returns 2, leaves running at 7 and traces the
  // error number.
  SetProcessTableForTesting("/no-such-process-table");
  BOOL running = 7;
  EXPECT_EQ(IsProcessRunning(self_.filename().c_str(), "", &running), 2u);
  SetProcessTableForTesting("");
  EXPECT_EQ(running, 7);
  EXPECT_EQ(trace.lines(),
            std::vector<std::string>{"IsProcessRunning - EnumProcesses failed. Error:2\n"});
}

// The host's running-instance object as tests register it: it says which instance runs, and
// what operation 17 answers.
class RunningInstance : public ComObject<RunningInstance, IGdxRunningInstance> {
 public:
  // These statics are shared by every object the registered factory makes, so each case sets
  // refresh_answer before its call, and the test puts it back afterwards.
  static inline HRESULT refresh_answer = S_OK;
  static inline const char16_t* running_name = u"Line 4";
  static inline LONG running_id = 12;
  // Counts constructions, which shows whether a query reached the host's object at all.
  static inline int created = 0;

  RunningInstance() { ++created; }
  HRESULT Reserved3() override { return E_NOTIMPL; }
  HRESULT Reserved4() override { return E_NOTIMPL; }
  HRESULT Reserved5() override { return E_NOTIMPL; }
  HRESULT Reserved6() override { return E_NOTIMPL; }
  HRESULT Reserved7() override { return E_NOTIMPL; }
  HRESULT Reserved8() override { return E_NOTIMPL; }
  HRESULT Reserved9() override { return E_NOTIMPL; }
  HRESULT Reserved10() override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT Reserved14() override { return E_NOTIMPL; }
  HRESULT Reserved15() override { return E_NOTIMPL; }
  HRESULT Reserved16() override { return E_NOTIMPL; }
  HRESULT Refresh() override { return refresh_answer; }
  // Hands out a newly allocated BSTR, which the caller then owns, along with the configured id.
  HRESULT GetRunningInstance(BSTR* name, LONG* id) override {
    *name = SysAllocString(running_name);
    *id = running_id;
    return S_OK;
  }
};

TEST(ProductInstance, AsksTheHostsObjectOnlyForItsProduct) {
  BSTR lumora = SysAllocString(u"LUMORA");
  BSTR other = SysAllocString(u"Other");
  BSTR name = SysAllocString(u"line 4");
  BSTR wrong = SysAllocString(u"Line 5");

  RunningInstance::created = 0;
  // Before registration, a product other than LUMORA returns 1, LUMORA returns
  // REGDB_E_CLASSNOTREG, and neither call creates an object.
  EXPECT_EQ(IsProductInstanceRunning(other, name, 12), 1);
  EXPECT_EQ(IsProductInstanceRunning(lumora, name, 12), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(RunningInstance::created, 0);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<RunningInstance>(IID_IClassFactory,
                                                   factory.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(RegisterClassFactory(CLSID_GdxRunningInstance, factory.Get()), S_OK);
  struct Case { BSTR product; BSTR name; LONG id; HRESULT refresh; HRESULT expected; } cases[] = {
      {lumora, name, 12, S_OK, 0},
      {lumora, wrong, 12, S_OK, 1},
      {lumora, name, 13, S_OK, 1},
      {lumora, name, 12, S_FALSE, 1},
      {lumora, name, 12, E_FAIL, 1},
      {other, name, 12, S_OK, 1},
  };
  for (const auto& c : cases) {
    RunningInstance::refresh_answer = c.refresh;
    EXPECT_EQ(IsProductInstanceRunning(c.product, c.name, c.id), c.expected);
  }
  RunningInstance::refresh_answer = S_OK;
  // Five objects were created, one for each LUMORA case; the Other case asks no object.
  EXPECT_EQ(RunningInstance::created, 5);
  ASSERT_EQ(RevokeClassFactory(CLSID_GdxRunningInstance), S_OK);
  for (BSTR text : {lumora, other, name, wrong}) SysFreeString(text);
}

}  // namespace
