// The host's and the manager's side of a library part, for tests and fuzz targets: a manager
// with its groups and the current user's Kelvane rights, a login object whose library storage
// reports one check-out state for every item, a framework that finds that login object, and a
// part site that is also the part container and notes what the part tells it.
//
//   PartHost host;
//   part->SetHostFramework(host.framework());
//   part->Initialize(1, library, GUID_NULL, part_guid, 0, host.site(), 0, data);
//   ...  part->ReleaseItems();  host.part_site->Clear();
#pragma once

#include <string>
#include <vector>

#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_storage.h"
#include "hostapi/host_framework.h"
#include "hostapi/library_parts.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_kelvane.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/system/global_memory.h"
#include "tests/support/dispatch_stubs.h"
#include "tests/support/group_record_stubs.h"
#include "tests/support/manager_stubs.h"

namespace library_part_test {

// Turns a BSTR into a u16string using its stored length, so embedded nulls survive; a null BSTR
// gives the empty string, so a null folder with name u"a" is noted by PartLogin::GetItem as u"/a".
inline std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : u""; }

// A group double that answers only its name and GUID; every other group record operation falls
// through to the E_NOTIMPL stubs.
class PartGroup final : public ComObject<PartGroup, ZARACGroupObjStubs, IZARGUIDIdentification> {
 public:
  std::u16string name;
  GUID guid{};
  // The name is detached from a temporary Bstr, so each call hands out a fresh string for the
  // caller to free.
  HRESULT get_Name(BSTR* out) override {
    *out = Bstr(name).Detach();
    return S_OK;
  }
  // A null pointer or a different GUID both answer S_FALSE rather than an error, so a caller
  // cannot tell the two apart.
  HRESULT IsEqualGUID(GUID* asked) override {
    return asked != nullptr && *asked == guid ? S_OK : S_FALSE;
  }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }
};

// The setters refuse, so a part under test cannot grant itself rights; tests change them only
// through KelvaneRights' fields.
struct KelvaneStubs : DispatchStubs<IZARACPermsKelvane> {
  HRESULT put_CheckInOut(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT put_OverrideCheckout(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT put_EditGroupList(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT put_DeleteDrawer(VARIANT_BOOL) override { return E_NOTIMPL; }
};

class KelvaneRights final : public ComObject<KelvaneRights, KelvaneStubs> {
 public:
  // All four rights start denied; a test sets the ones it needs before the part asks.
  bool check_in_out = false, override_checkout = false, edit_group_list = false,
       delete_drawer = false;
  HRESULT get_CheckInOut(VARIANT_BOOL* v) override { return Give(check_in_out, v); }
  HRESULT get_OverrideCheckout(VARIANT_BOOL* v) override { return Give(override_checkout, v); }
  HRESULT get_EditGroupList(VARIANT_BOOL* v) override { return Give(edit_group_list, v); }
  HRESULT get_DeleteDrawer(VARIANT_BOOL* v) override { return Give(delete_drawer, v); }

 private:
  // Maps the flag to VARIANT_TRUE or VARIANT_FALSE, never to a plain 1 or 0.
  static HRESULT Give(bool granted, VARIANT_BOOL* v) {
    *v = granted ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
};

// The manager: its groups in order, the administrators group, and one Kelvane set answered
// for every question about the current user, whose names it notes (u"(null)" for none).
class PartManager final
    : public ComObject<PartManager, ZARGatrix6Stubs, Also<ZARGatrix6Stubs, IZARGatrix>,
                       Also<ZARGatrix6Stubs, IZARGatrix2>, ZARGatrixPrivStubs> {
 public:
  // Kept in the order AddGroup was called, which is the order GetGroupList reports.
  std::vector<ComPtr<PartGroup>> groups;
  GUID admin_group{};
  std::u16string user = u"alice";  // empty: the login names nobody
  ComPtr<KelvaneRights> rights;
  // Every user name passed to GetPerms and GetPermsFromGroups, in call order.
  std::vector<std::u16string> perms_asked;
  std::vector<std::vector<std::u16string>> group_perms_asked;  // the groups named each time

  // Made up front so GetPerms and GetPermsFromGroups always have an object to query.
  PartManager() { KelvaneRights::CreateObject(&rights); }

  // The returned pointer is borrowed: `groups` holds the reference, so it stays valid only while
  // the group remains in that vector.
  PartGroup* AddGroup(std::u16string name, const GUID& guid) {
    ComPtr<PartGroup> group;
    PartGroup::CreateObject(&group);
    group->name = std::move(name);
    group->guid = guid;
    groups.push_back(group);
    return group.Get();
  }

  // The count is written even on failure, so a caller can learn the size it needs: with three
  // groups and max_size 2, actual_size becomes 3, E_FAIL is returned and `out` is left untouched.
  // Each pointer handed out is AddRef'd, so the caller releases them.
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** out) override {
    *actual_size = static_cast<LONG>(groups.size());
    if (*actual_size > max_size) return E_FAIL;
    for (LONG i = 0; i < *actual_size; ++i) {
      out[i] = groups[static_cast<size_t>(i)].Get();
      out[i]->AddRef();
    }
    return S_OK;
  }
  HRESULT GetAdminGroupGuid(GUID* out) override {
    *out = admin_group;
    return S_OK;
  }
  // An empty `user` gives a null BSTR with S_OK, not a failure.
  HRESULT GetCurrentUser(BSTR* out) override {
    *out = user.empty() ? nullptr : Bstr(user).Detach();
    return S_OK;
  }
  // Whatever the name, the one rights object answers; `type` picks its interface, so an interface
  // it lacks fails through QueryInterface.
  HRESULT GetPerms(BSTR asked, GUID* type, IUnknown** perms) override {
    perms_asked.emplace_back(asked != nullptr ? asked : u"(null)");
    return rights->QueryInterface(*type, reinterpret_cast<void**>(perms));
  }
  // Notes the user and, as one entry, the names of the `size` groups chosen, then answers with the
  // same rights as GetPerms.
  HRESULT GetPermsFromGroups(BSTR asked, LONG size, IZARACGroupObj** chosen, GUID* type,
                             IUnknown** perms) override {
    perms_asked.emplace_back(asked != nullptr ? asked : u"(null)");
    std::vector<std::u16string> names;
    for (LONG i = 0; i < size; ++i) {
      Bstr name;
      chosen[i]->get_Name(name.Out());
      names.emplace_back(name.View());
    }
    group_perms_asked.push_back(std::move(names));
    return rights->QueryInterface(*type, reinterpret_cast<void**>(perms));
  }
};

// Every storage item operation, the reserved ones included, answers E_NOTIMPL, so a double
// overrides only what it needs.
struct StorageItemStubs : IGdxStorageItem {
  HRESULT GetFolder(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetVersion(LONG*) override { return E_NOTIMPL; }
  HRESULT GetModified(DATE*) override { return E_NOTIMPL; }
  HRESULT GetModifiedBy(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCheckedInVersion(LONG*) override { return E_NOTIMPL; }
  HRESULT Reserved9() override { return E_NOTIMPL; }
  HRESULT Reserved10() override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT Reserved14() override { return E_NOTIMPL; }
  HRESULT Reserved15() override { return E_NOTIMPL; }
  HRESULT Reserved16() override { return E_NOTIMPL; }
  HRESULT Reserved17() override { return E_NOTIMPL; }
  HRESULT Reserved18() override { return E_NOTIMPL; }
  HRESULT Reserved19() override { return E_NOTIMPL; }
  HRESULT Reserved20() override { return E_NOTIMPL; }
  HRESULT GetCheckOutState(LONG*) override { return E_NOTIMPL; }
  HRESULT GetCheckOutUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCheckOutMachine(BSTR*) override { return E_NOTIMPL; }
};

class PartStorageItem final : public ComObject<PartStorageItem, StorageItemStubs> {
 public:
  // PartLogin::GetItem overwrites this on each item it makes, so this default applies only to
  // items created some other way.
  LONG state = kGdxNotCheckedOut;
  HRESULT GetCheckOutState(LONG* out) override {
    *out = state;
    return S_OK;
  }
};

// Library storage with every operation refused; PartLogin overrides GetItem alone.
struct LibraryStorageStubs : IGdxLibraryStorage {
  HRESULT OpenDocument(BSTR, BSTR, DWORD, LONG, IGdxStorageDocument**) override {
    return E_NOTIMPL;
  }
  HRESULT CreateDocument(BSTR, BSTR, DWORD, IGdxStorageDocument**) override { return E_NOTIMPL; }
  HRESULT ItemExists(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT GetItemCount(BSTR, LONG*) override { return E_NOTIMPL; }
  HRESULT GetItemName(BSTR, LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetStoreFile(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCurrentUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetMachineName(BSTR*) override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT GetItem(BSTR, BSTR, IGdxStorageItem**) override { return E_NOTIMPL; }
};

// The login object: the extension list that holds the manager, and the library storage whose
// items all report `check_out_state`; it notes the items asked for ("folder/name").
class PartLogin final
    : public ComObject<PartLogin, IGdxExtensions, LibraryStorageStubs,
                       Also<LibraryStorageStubs, IGdxStorage>> {
 public:
  ComPtr<PartManager> manager;
  // Items report being checked out by the current user unless a test changes this.
  LONG check_out_state = kGdxCheckedOutByMe;
  std::vector<std::u16string> items_asked;

  // Only the manager's class id finds anything, and only once a manager is set; otherwise the out
  // pointer is cleared and E_FAIL returned.
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    return manager->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(extension));
  }
  // Never checks that the item exists: each call makes a new item carrying the state as it is now,
  // so changing check_out_state later does not touch items already handed out.
  HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) override {
    items_asked.push_back(Text(folder) + u"/" + Text(name));
    ComPtr<PartStorageItem> made;
    PartStorageItem::CreateObject(&made);
    made->state = check_out_state;
    *item = made.Detach();
    return S_OK;
  }
};

// Every framework accessor is refused; PartFramework adds only the sink.
struct FrameworkStubs : IHostFramework {
  HRESULT GetNavigator(IZARNavigator**) override { return E_NOTIMPL; }
  HRESULT GetNavigatorMenu(IZARNavigatorMenu**) override { return E_NOTIMPL; }
  HRESULT GetPropertyInspector(IZARPropertyDispatch**) override { return E_NOTIMPL; }
  HRESULT GetHelp(IZARHelp**) override { return E_NOTIMPL; }
  HRESULT GetToolManager(IZARToolManager**) override { return E_NOTIMPL; }
  HRESULT GetOutputWindow(IZAROutputWindow**) override { return E_NOTIMPL; }
  HRESULT GetMainWindow(IZARMainWindow**) override { return E_NOTIMPL; }
  HRESULT GetBusyIndicator(IZARBusyIndicator**) override { return E_NOTIMPL; }
  HRESULT GetExtensionNotifier(IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetLoginObject(IUnknown**) override { return E_NOTIMPL; }
};

// The framework object and its sink in one; the sink finds only the login object.
class PartFramework final : public ComObject<PartFramework, FrameworkStubs, IZARFrameWorkSink> {
 public:
  ComPtr<PartLogin> login;
  // The sink is this very object, so the pointer stays good for as long as the framework object
  // lives.
  HRESULT GetFrameWorkSink(IZARFrameWorkSink** sink) override {
    *sink = this;  // not counted, as the host's framework object gives it
    return S_OK;
  }
  HRESULT FindTool(REFGUID, IUnknown** object) override { return None(object); }
  // Only the local storage service is answered, and only once a login is wired in.
  HRESULT FindService(REFGUID service, IUnknown** object) override {
    if (service != kServiceGdxLocal || !login) return None(object);
    return login->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  }
  HRESULT FindFrameWorkExtension(REFGUID, IUnknown** object) override { return None(object); }
  HRESULT FindUtility(REFGUID, IUnknown** object) override { return None(object); }

 private:
  // Clears the out pointer first, so a caller never sees a stale value after E_FAIL.
  static HRESULT None(IUnknown** object) {
    *object = nullptr;
    return E_FAIL;
  }
};

struct PartSiteStubs : IZARPartSite {
  HRESULT SiteOperation3() override { return E_NOTIMPL; }
  HRESULT SiteOperation4() override { return E_NOTIMPL; }
  HRESULT SiteOperation5() override { return E_NOTIMPL; }
  HRESULT SiteOperation7() override { return E_NOTIMPL; }
  HRESULT SiteOperation8() override { return E_NOTIMPL; }
  HRESULT SiteOperation9() override { return E_NOTIMPL; }
};

// The part site and container: shows the items it is given (node ids from 1 on), and keeps a
// copy of every block published.
class PartSite final : public ComObject<PartSite, PartSiteStubs, IZARPartContainer> {
 public:
  // One SetPartData call, with the description and data copied out of the descriptor.
  struct Published {
    GUID part;
    GUID format;
    uint32_t kind;
    std::u16string description;
    std::vector<uint8_t> bytes;
  };
  // Let a test make the part meet a refusal from CheckPartData or AddItem.
  HRESULT check_answer = S_OK;
  HRESULT add_answer = S_OK;
  // Each node is held by reference here until it is removed or Clear is called.
  std::vector<ComPtr<IZARPartNode>> items;
  std::vector<LONG> removed;
  int refreshes = 0;
  std::vector<Published> published;

  // Drops the items, which hold their part.
  void Clear() { items.clear(); }

  std::vector<std::u16string> ItemNames() const {
    std::vector<std::u16string> names;
    for (const auto& item : items) {
      Bstr name;
      item->GetName(name.Out());
      names.emplace_back(name.View());
    }
    return names;
  }

  // Ignores all four GUIDs and answers whatever the test set.
  HRESULT CheckPartData(GUID, GUID, GUID, GUID) override { return check_answer; }
  // If the memory cannot be locked, the block is still recorded, with no bytes.
  HRESULT SetPartData(GUID part, PartDataDescriptor* d) override {
    Published p{part, d->format, d->kind, Text(d->description), {}};
    const auto* data = static_cast<const uint8_t*>(GlobalLock(d->data));
    if (data != nullptr) p.bytes.assign(data, data + GlobalSize(d->data));
    GlobalUnlock(d->data);
    published.push_back(std::move(p));
    return S_OK;
  }
  // A refusal or an item without the node interface returns before an id is taken, so ids count
  // only accepted items. Ids never repeat: A gets 1, B gets 2, removing 1 and then adding C gives
  // C the id 3.
  HRESULT AddItem(LONG, IUnknown* item, GUID**) override {
    if (add_answer != S_OK) return add_answer;
    ComPtr<IZARPartNode> node;
    if (FAILED(item->QueryInterface(IZARPartNode::kIID, node.ReleaseAndGetVoidAddress()))) {
      return E_NOINTERFACE;
    }
    node->SetNodeId(next_id_++);
    items.push_back(node);
    return S_OK;
  }
  // Notes every id asked for, even one no item carries, and drops every node that reports that id.
  HRESULT RemoveItem(LONG node_id) override {
    removed.push_back(node_id);
    std::erase_if(items, [&](const ComPtr<IZARPartNode>& node) {
      LONG id = 0;
      node->GetNodeId(&id);
      return id == node_id;
    });
    return S_OK;
  }
  // Counts the calls and ignores both arguments.
  HRESULT Refresh(LONG, LONG) override {
    ++refreshes;
    return S_OK;
  }

 private:
  LONG next_id_ = 1;
};

// The four together, wired.
class PartHost {
 public:
  ComPtr<PartManager> manager;
  ComPtr<PartLogin> login;
  ComPtr<PartFramework> host_framework;
  ComPtr<PartSite> part_site;

  // The objects are wired so the part's lookup path runs framework sink, FindService, login,
  // FindGdxExtension, manager; without these two assignments both lookups answer E_FAIL.
  PartHost() {
    PartManager::CreateObject(&manager);
    PartLogin::CreateObject(&login);
    PartFramework::CreateObject(&host_framework);
    PartSite::CreateObject(&part_site);
    login->manager = manager;
    host_framework->login = login;
  }
  // Borrowed pointers; host_framework and part_site keep the objects alive.
  IHostFramework* framework() { return host_framework.Get(); }
  // The cast picks one IUnknown, since PartSite inherits more than one interface and a direct
  // conversion would be ambiguous.
  IUnknown* site() { return static_cast<IZARPartContainer*>(part_site.Get()); }
};

}  // namespace library_part_test
