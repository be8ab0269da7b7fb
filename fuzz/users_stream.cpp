// Loads arbitrary bytes as the "Users" stream into a user list whose users, records and
// memberships are the extension's own classes, registered in this process as a host registers
// them. The manager hands out two group records whose GUIDs are ...01 and ...02, so that the
// seeds' memberships name groups that exist. The
// first byte picks the list's start: empty, or holding the three default users, which a stream
// without them deletes as stale. Besides no crash and no leak: a load that fails marks the data
// set bad; after any load a user named "_Administrator" has the built-in password, never none;
// and a list that loaded without damage saves a stream that loads again into a new list and
// saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "module/create_in_process.h"
#include "module/name_tests.h"
#include "platform/com/com_object.h"
#include "platform/storage/memory_stream.h"
#include "tests/support/manager_stubs.h"
#include "users_groups/user_password_settings.h"
#include "util/coding.h"

namespace {

const char16_t* const kGroupNames[] = {u"Administrators", u"Everyone"};

// A group record as a "Groups" stream leaves it: named, with the GUID ...0n.
ComPtr<IZARACGroupObj> GroupRecord(int n) {
  ComPtr<IZARACGroupObj> record;
  FuzzCheck(CreateInProcess(CLSID_ZARACGroupObj, &record) == S_OK);
  ComPtr<IStream> stream;
  FuzzCheck(CreateMemoryStream(nullptr, 0, stream.GetAddressOf()) == S_OK);
  GUID guid{};
  guid.Data4[7] = static_cast<uint8_t>(n + 1);
  Bstr name(kGroupNames[n]);
  FuzzCheck(WriteU32(stream.Get(), 1) == S_OK && WriteStreamString(stream.Get(), name.Get()) == S_OK &&
        WriteStreamString(stream.Get(), nullptr) == S_OK && WriteGuid(stream.Get(), guid) == S_OK);
  FuzzCheck(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr) == S_OK);
  ComPtr<IPersistStream> persist;
  FuzzCheck(ComQuery(record.Get(), &persist) == S_OK && persist->Load(stream.Get()) == S_OK);
  return record;
}

// The manager as the lists see it without a host: it counts SetBadFile, nobody holds the data
// set, and its groups are two group records of fixed GUIDs.
class FuzzManager
    : public ComObject<FuzzManager, IGdxExtensions, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  int bad_file = 0;
  std::vector<ComPtr<IZARACGroupObj>> groups;

  HRESULT FinalConstruct() {
    for (int n = 0; n < 2; ++n) groups.push_back(GroupRecord(n));
    return S_OK;
  }

  IGdxExtensions* extensions() { return this; }

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix) return E_FAIL;
    *extension = static_cast<IGdxExtensions*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT SetBadFile() override {
    ++bad_file;
    return S_OK;
  }
  HRESULT IsCheckedOut(LONG* state) override {
    *state = 0;
    return S_OK;
  }
  HRESULT InUndo(LONG* undo) override {
    *undo = 0;
    return S_OK;
  }
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** list) override {
    *actual_size = static_cast<LONG>(groups.size());
    if (max_size < *actual_size) return 0x800A03E8;
    for (size_t i = 0; i < groups.size(); ++i) {
      list[i] = groups[i].Get();
      list[i]->AddRef();
    }
    return S_OK;
  }
};

ComPtr<IZARACUserList_Priv> NewUserList(FuzzManager* host) {
  ComPtr<IZARACUserList_Priv> list;
  FuzzCheck(CreateInProcess(CLSID_ZARACUserList, &list) == S_OK);
  FuzzCheck(list->Initialize(nullptr, nullptr, host->extensions(), nullptr) == S_OK);
  return list;
}

// No user named "_Administrator" is left without the built-in password.
void CheckBuiltInAdministrator(IZARACUserList_Priv* list) {
  LONG count = 0;
  list->GetUserList(0, &count, nullptr);
  std::vector<IZARACUserObj*> users(static_cast<size_t>(count), nullptr);
  FuzzCheck(list->GetUserList(count, &count, users.data()) == S_OK);
  for (IZARACUserObj* user : users) {
    Bstr name;
    Bstr password;
    user->get_Name(name.Out());
    user->get_Password(password.Out());
    if (IsAdministratorName(name.Get())) FuzzCheck(password.View() == BuiltInAdministratorPassword);
    user->Release();
  }
}

void WithDefaultUsers(IZARACUserList_Priv* list) {
  FuzzCheck(list->CreateDefaultUsers() == S_OK);
}

constexpr ListStreamTarget<FuzzManager, IZARACUserList_Priv> kUsersTarget = {
    NewUserList, &IZARACUserList_Priv::LoadUsers, &IZARACUserList_Priv::SaveUsers,
    WithDefaultUsers, CheckBuiltInAdministrator};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunListStreamInput(kUsersTarget, data, size);
  return 0;
}
