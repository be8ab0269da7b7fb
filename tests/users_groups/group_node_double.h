// A group node for the group list's tests, registered in the place of the group node's class:
// it keeps a real group record (so names and GUIDs behave as stored), stores only that record,
// takes its members and sets from static tables the test fills, and notes in `log` what the
// list asked of it. Groups named in `damaged` report damage after a load.
//
//   classes.Replace(CLSID_ZARACGroup, &GroupNodeDouble::CreateInstance);
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_removal.h"
#include "idl/zar_ac_group_sink.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_load_outcome.h"
#include "hostapi/command.h"
#include "module/create_in_process.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"

class GroupNodeDouble
    : public ComObject<GroupNodeDouble, IZARACGroup_Priv, IZARACGroupSink, IPersistStream,
                       Also<IPersistStream, IPersist>, IGdxExtPropNotify, IZARCommand,
                       IZARACGroupRemoval, IZARLoadOutcome> {
 public:
  static inline std::vector<std::string> log;
  // Group name -> members; group name -> its sets (handed out for any IID they answer).
  static inline std::map<std::u16string, std::set<std::u16string>> members;
  static inline std::map<std::u16string, std::vector<ComPtr<IUnknown>>> sets;
  static inline std::set<std::u16string> damaged;
  // A save fails for a group of this name.
  static inline std::u16string failing_save;
  // Groups that take themselves out of the list when any object is reported deleted.
  static inline std::set<std::u16string> leave_on_delete;

  static void Clear() {
    log.clear();
    members.clear();
    sets.clear();
    damaged.clear();
    failing_save.clear();
    leave_on_delete.clear();
  }

  GroupNodeDouble() { CreateInProcess(CLSID_ZARACGroupObj, &record_); }

  HRESULT Initialize(HWND, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override {
    ComQuery(parent, &list_);
    ComQuery(parent, &removal_);
    if (extensions != nullptr) ComQuery(extensions, &extensions_);
    if (record_) {
      record_->Initialize(sink, extensions, static_cast<IZARACGroupSink*>(this));
    }
    return S_OK;
  }
  HRESULT Shutdown() override {
    Note("Shutdown");
    if (record_) record_->Shutdown();
    list_ = nullptr;
    removal_ = nullptr;
    extensions_ = nullptr;
    return S_OK;
  }
  HRESULT Select() override {
    Note("Select");
    return S_OK;
  }
  HRESULT SetName(BSTR name) override {
    record_->put_Name(name);
    return S_OK;
  }
  HRESULT GetName(BSTR* name) override { return record_->get_Name(name); }
  HRESULT AddToNavigator(LONG, LONG, LONG) override {
    Note("AddToNavigator");
    return S_OK;
  }
  HRESULT RemoveFromNavigator() override {
    Note("RemoveFromNavigator");
    return S_OK;
  }
  HRESULT GetGroupObject(IZARACGroupObj** record) override { return record_.CopyTo(record); }
  HRESULT UserAddedToGroup(GUID*, GUID*) override {
    Note("UserAddedToGroup");
    return S_OK;
  }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override {
    Note("UserRemovedFromGroup");
    return S_OK;
  }
  HRESULT GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                       IUnknown** perms) override {
    *actual_size = 0;
    for (const auto& set : sets[Name()]) {
      ComPtr<IUnknown> answers;
      if (FAILED(set->QueryInterface(*perm_type, answers.ReleaseAndGetVoidAddress()))) continue;
      if (*actual_size >= max_size) return ZAR_E_ARRAY_FULL;
      set.CopyTo(&perms[(*actual_size)++]);
    }
    return S_OK;
  }
  HRESULT IsUserInGroup(BSTR user) override {
    const auto found = members.find(Name());
    if (found == members.end() || user == nullptr) return S_FALSE;
    return found->second.count(std::u16string(user, SysStringLen(user))) ? S_OK : S_FALSE;
  }
  HRESULT Reset(eResetType type) override {
    Note("Reset " + std::to_string(type));
    return record_->Reset(type);
  }
  HRESULT RefreshNodes(LONG state) override {
    Note("RefreshNodes " + std::to_string(state));
    return S_OK;
  }
  HRESULT GetUsersInGroup(LONG, LONG* actual_size, IZARACUserObj**) override {
    *actual_size = 0;
    return S_OK;
  }

  // IZARACGroupSink: the record's name check goes to the list.
  HRESULT CanChangeName(GUID* guid, BSTR name) override {
    return list_ ? list_->CanChangeName(guid, name) : S_OK;
  }
  HRESULT NameChanged(GUID*) override { return S_OK; }

  // IPersistStream: the record part alone.
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID_ZARACGroup;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    ComPtr<IPersistStream> persist;
    ComQuery(record_.Get(), &persist);
    return persist->Load(stream);
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (!failing_save.empty() && Name() == failing_save) return STG_E_MEDIUMFULL;
    ComPtr<IPersistStream> persist;
    ComQuery(record_.Get(), &persist);
    return persist->Save(stream, TRUE);
  }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

  // A rename of its own record answers 17, as a group node does.
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    Note("PropChanged " + std::to_string(property_id));
    GUID own{};
    ComPtr<IZARGUIDIdentification> identification;
    if (object == nullptr || FAILED(ComQuery(record_.Get(), &identification)) ||
        FAILED(identification->GetGUID(&own)) || own != *object) {
      return 0;
    }
    return property_id == 3 ? 17 : 1;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    Note("ObjectDeleted");
    if (leave_on_delete.count(Name())) {
      ComPtr<IZARACGroupListRemoval> removal = removal_;
      if (removal) removal->RemoveGroupNode(static_cast<IZARACGroup_Priv*>(this));
    }
    return S_OK;
  }

  HRESULT OnCommand(LONG command) override {
    Note("OnCommand " + std::to_string(command));
    return S_OK;
  }
  HRESULT OnUpdateCommandUI(LONG, IUnknown**) override { return S_FALSE; }
  HRESULT OnGetCommandText(LONG, BSTR*) override { return S_FALSE; }

  HRESULT DeleteStale() override {
    Note("DeleteStale");
    ComPtr<GroupNodeDouble> hold(this);
    ComPtr<IZARACGroupListRemoval> removal = removal_;
    if (removal) removal->RemoveGroupNode(static_cast<IZARACGroup_Priv*>(this));
    return S_OK;
  }

  HRESULT GetLoadOutcome(LONG* outcome) override {
    *outcome = damaged.count(Name()) ? kLoadOutcomeDamaged : kLoadOutcomeRead;
    return S_OK;
  }

 private:
  std::u16string Name() {
    Bstr name;
    if (record_) record_->get_Name(name.Out());
    return std::u16string(name.View());
  }
  void Note(const std::string& what) {
    const std::u16string name = Name();
    log.push_back((name.empty() ? std::string("(unnamed)") : Utf8FromBstr(Bstr(name).Get())) +
                  ": " + what);
  }

  ComPtr<IZARACGroupObj> record_;
  ComPtr<IZARACGroupListSink> list_;
  ComPtr<IZARACGroupListRemoval> removal_;
  ComPtr<IGdxExtensions> extensions_;
};
