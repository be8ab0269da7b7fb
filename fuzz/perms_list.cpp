// Loads arbitrary bytes as a group's permission records into a Permissions node holding every
// set the extension builds. The first byte picks the group (the administrators group or
// another) and whether the manager is there to be told of damage. Besides no crash and no leak:
// the load never leaves the stream past its end, and a list that read its records saves them
// so that they load back whole, into every set, without damage.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_load_outcome.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"
#include "resources/ids.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Group : public ComObject<Group, IZARACGroup_Priv> {
 public:
  bool administrators = false;
  HRESULT GetName(BSTR* name) override {
    *name = administrators ? BstrFromUtf8(LoadResourceString(IDS_ADMIN_GROUP_NAME)).Detach()
                           : SysAllocString(u"Engineers");
    return S_OK;
  }
  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override {
    return E_NOTIMPL;
  }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT Select() override { return E_NOTIMPL; }
  HRESULT SetName(BSTR) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return E_NOTIMPL; }
  HRESULT RemoveFromNavigator() override { return E_NOTIMPL; }
  HRESULT GetGroupObject(IZARACGroupObj**) override { return E_NOTIMPL; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT GetPermsList(GUID*, LONG, LONG*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT IsUserInGroup(BSTR) override { return E_NOTIMPL; }
  HRESULT Reset(eResetType) override { return E_NOTIMPL; }
  HRESULT RefreshNodes(LONG) override { return E_NOTIMPL; }
  HRESULT GetUsersInGroup(LONG, LONG*, IZARACUserObj**) override { return E_NOTIMPL; }
};

class Manager : public ComObject<Manager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  int bad_file_calls = 0;
  HRESULT SetBadFile() override {
    ++bad_file_calls;
    return S_OK;
  }
};

class Extensions : public ComObject<Extensions, IGdxExtensions> {
 public:
  ComPtr<Manager> manager;
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    *extension = static_cast<IZARGatrix*>(manager.Get());
    (*extension)->AddRef();
    return S_OK;
  }
};

ComPtr<IZARACPermsList_Priv> NewList(Extensions* extensions, Group* group) {
  ComPtr<IZARACPermsList_Priv> list;
  Check(CreateInProcess(CLSID_ZARACPermsList, &list) == S_OK);
  Check(list->Initialize(nullptr, nullptr, extensions, static_cast<IZARACGroup_Priv*>(group)) ==
        S_OK);
  return list;
}

// The load's result; `position` is where it left the stream.
HRESULT Load(IZARACPermsList_Priv* list, const uint8_t* data, size_t size, uint64_t* position) {
  ComPtr<IStream> stream;
  Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  ComPtr<IPersistStream> persist;
  Check(ComQuery(list, &persist) == S_OK);
  const HRESULT hr = persist->Load(stream.Get());
  ULARGE_INTEGER now{};
  Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &now)));
  *position = now.QuadPart;
  return hr;
}

LONG Outcome(IZARACPermsList_Priv* list) {
  ComPtr<IZARLoadOutcome> outcome;
  Check(ComQuery(list, &outcome) == S_OK);
  LONG value = -1;
  Check(outcome->GetLoadOutcome(&value) == S_OK);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t start = data[0];
  ++data;
  --size;
  // Registered once for the whole run: the class table outlives every input.
  static ExtensionClasses* const classes = new ExtensionClasses;
  (void)classes;
  const long objects = ThisModule().objects.load();
  {
    ComPtr<Group> group;
    ComPtr<Extensions> extensions;
    Check(Group::CreateObject(&group) == S_OK);
    Check(Extensions::CreateObject(&extensions) == S_OK);
    group->administrators = (start & 1) != 0;
    if ((start & 2) != 0) Check(Manager::CreateObject(&extensions->manager) == S_OK);

    ComPtr<IZARACPermsList_Priv> list = NewList(extensions.Get(), group.Get());
    uint64_t position = 0;
    const HRESULT loaded = Load(list.Get(), data, size, &position);
    Check(position <= size);
    const bool damaged = extensions->manager ? extensions->manager->bad_file_calls != 0
                                             : Outcome(list.Get()) == kLoadOutcomeDamaged;
    if (loaded == S_OK && Outcome(list.Get()) != kLoadOutcomeOtherVersion && !damaged) {
      ComPtr<IStream> out;
      Check(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
      ComPtr<IPersistStream> persist;
      Check(ComQuery(list.Get(), &persist) == S_OK);
      Check(persist->Save(out.Get(), TRUE) == S_OK);
      std::vector<uint8_t> saved;
      Check(GetMemoryStreamBytes(out.Get(), &saved) == S_OK);

      ComPtr<IZARACPermsList_Priv> again = NewList(extensions.Get(), group.Get());
      const int bad_file_calls = extensions->manager ? extensions->manager->bad_file_calls : 0;
      Check(Load(again.Get(), saved.data(), saved.size(), &position) == S_OK);
      Check(position == saved.size());
      Check(Outcome(again.Get()) == kLoadOutcomeRead);
      Check(!extensions->manager || extensions->manager->bad_file_calls == bad_file_calls);
      again->Shutdown();
    }
    list->Shutdown();
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
