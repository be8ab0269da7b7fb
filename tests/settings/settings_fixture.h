// A settings object made as the manager makes it, with its real embedded objects, in front of
// the host's real login object and audit trail, a manager that names the current user, the
// scripted presenter and a clean registry.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "host/gdx_local.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_properties.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/os_version.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/memory_streams.h"

namespace settings_test {

// A string of the language library, as the settings write it.
inline std::string T(int id) { return LoadResourceString(id); }

// The manager as the settings ask it who is logged in.
class FakeManager : public ComObject<FakeManager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  std::optional<std::u16string> user = u"Administrator";  // nullopt: a null name
  HRESULT current_user_result = S_OK;

  HRESULT GetCurrentUser(BSTR* out) override {
    *out = nullptr;
    if (FAILED(current_user_result)) return current_user_result;
    if (user) *out = SysAllocString(user->c_str());
    return S_OK;
  }

  // The records the settings' guard asks for, by name; none unless a test gives them.
  std::map<std::u16string, ComPtr<IZARACUserObj>> records;
  // IsRemoteUserOnLocal's answer, with the name it writes into the caller's slot.
  HRESULT remote_user_result = S_FALSE;
  std::u16string remote_user = u"someone";
  std::vector<std::u16string> remote_lookups;  // "AUTHORITY\LOGIN" as asked

  HRESULT GetZARUserObj(BSTR name, IZARACUserObj** found) override {
    *found = nullptr;
    auto it = records.find(std::u16string(name ? name : u""));
    if (it == records.end()) return E_FAIL;
    *found = it->second.Get();
    (*found)->AddRef();
    return S_OK;
  }
  HRESULT IsRemoteUserOnLocal(BSTR domain, BSTR* user) override {
    remote_lookups.push_back(std::u16string(domain ? domain : u"") + u"\\" +
                             std::u16string(*user ? *user : u""));
    SysFreeString(*user);
    *user = SysAllocString(remote_user.c_str());
    return remote_user_result;
  }
};

struct LoginSetup {
  LONG login_state = 2;
  bool audit_enabled = true;
};

class SettingsTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gatrix-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    RegistryClear();
    SetOsVersionForTesting(true, VER_PLATFORM_WIN32_NT);
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
  }
  void TearDown() override {
    settings_.Reset();
    login_.Reset();
    manager_.Reset();
    classes_.reset();
    RevokeHostClasses();
    ResetOsVersionForTesting();
    RegistryClear();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  // A new settings object, not initialised; the NT flag is taken now.
  ComPtr<IZARGatrixProperties> Create() {
    ComPtr<IZARGatrixProperties> settings;
    EXPECT_EQ(CreateInProcess(CLSID_ZARGatrixProperties, &settings), S_OK);
    return settings;
  }

  // settings_, initialised as the manager does it (without a framework sink).
  void Start(const LoginSetup& setup = {}) {
    GdxLocalOptions options;
    options.home = home_;
    options.user = "Administrator";
    options.machine = "WS1";
    options.login_state = setup.login_state;
    options.audit_enabled = setup.audit_enabled;
    ASSERT_EQ(GdxLocal::Create(options, &login_), S_OK);
    settings_ = Create();
    ASSERT_TRUE(settings_);
    ASSERT_EQ(settings_->Initialize(static_cast<IZARGatrix*>(manager_.Get()), nullptr,
                                    static_cast<IGdxConnect*>(login_.Get()), nullptr),
              S_OK);
  }

  std::vector<std::string> AuditMessages() {
    std::vector<AuditEntry> entries;
    EXPECT_EQ(login_->audit_log().ReadAll(&entries), S_OK);
    std::vector<std::string> messages;
    for (const AuditEntry& e : entries) messages.push_back(e.message.value_or(""));
    return messages;
  }

  static std::vector<uint8_t> SaveBytes(IUnknown* settings, HRESULT expected = S_OK) {
    ComPtr<IPersistStream> persist;
    EXPECT_EQ(ComQuery(settings, &persist), S_OK);
    ComPtr<IStream> stream = StreamOf({});
    EXPECT_EQ(persist->Save(stream.Get(), TRUE), expected);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(GetMemoryStreamBytes(stream.Get(), &bytes), S_OK);
    return bytes;
  }

  static HRESULT LoadBytes(IUnknown* settings, const std::vector<uint8_t>& bytes) {
    ComPtr<IPersistStream> persist;
    EXPECT_EQ(ComQuery(settings, &persist), S_OK);
    return persist->Load(StreamOf(bytes).Get());
  }

  // "Manager NT Authentication" as the registry holds it; nullopt when it is not there.
  static std::optional<DWORD> NtAuthenticationValue() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary\\Configuration", 0,
                     KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG read = RegQueryValueEx(key, "Manager NT Authentication", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
  }

  std::string home_;
  std::unique_ptr<ExtensionClasses> classes_ = std::make_unique<ExtensionClasses>();
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<FakeManager> manager_;
  ComPtr<GdxLocal> login_;
  ComPtr<IZARGatrixProperties> settings_;
};

}  // namespace settings_test
