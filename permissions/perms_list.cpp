#include "permissions/perms_list.h"

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "module/create_in_process.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "permissions/perm_type_table.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "util/coding.h"

namespace {

// The stream's position; E_FAIL when the stream cannot tell.
HRESULT Position(IStream* stream, uint64_t* position) {
  ULARGE_INTEGER now{};
  if (FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &now))) return E_FAIL;
  *position = now.QuadPart;
  return S_OK;
}

ComPtr<IZARACPermsObj> SetOf(IZARACPerms_Priv* node) {
  ComPtr<IZARACPermsObj> set;
  if (FAILED(node->GetPermsObject(set.GetAddressOf()))) set = nullptr;
  return set;
}

}  // namespace

ZARACPermsList::ZARACPermsList() { DetectInstalledPermTypes(); }

HRESULT ZARACPermsList::Initialize(HWND window, IZARFrameWorkSink* sink,
                                   IGdxExtensions* extensions, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  parent_ = parent;
  BuildSets(window, sink, extensions);
  return S_OK;
}

void ZARACPermsList::BuildSets(HWND window, IZARFrameWorkSink* sink,
                               IGdxExtensions* extensions) {
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    const PermTypeEntry& entry = GetPermTypeEntry(row);
    // An area whose class is not registered has no set here.
    ComPtr<IZARACPermsObj> set;
    if (FAILED(CreateInProcess(entry.clsid, &set)) || !set) continue;
    ComPtr<IZARACPerms_Priv> node;
    if (FAILED(CreateInProcess(CLSID_ZARACPerms, &node)) || !node) return;
    // Named before it is attached: an attached set keeps its name.
    set->put_Name(BstrFromUtf8(entry.display_name).Get());
    node->PutVisible(entry.installed);
    node->Initialize(window, sink, extensions, NodeUnknown(), set.Get());
    nodes_.push_back(SetNode::Make(node.Get()));
    SetNodesChanged();
  }
}

HRESULT ZARACPermsList::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACPermsList::ShutdownParts() {
  std::vector<ComPtr<SetNode>> nodes = std::move(nodes_);
  nodes_.clear();
  SetNodesChanged();
  for (const auto& node : nodes) node->ShutdownNode();
  parent_ = nullptr;
}

NodeList ZARACPermsList::ChildNodes() { return {nodes_.begin(), nodes_.end()}; }

NodeList ZARACPermsList::ShownChildren() {
  NodeList shown;
  for (const auto& node : nodes_) {
    LONG visible = 0;
    if (SUCCEEDED(node->node()->GetVisible(&visible)) && visible != 0) shown.emplace_back(node);
  }
  return shown;
}

HRESULT ZARACPermsList::GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                                     IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (perm_type == nullptr || actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  if (max_size > 0 && perms == nullptr) return E_POINTER;
  std::vector<ComPtr<IUnknown>> unkept;
  // Handing a set out only counts it, so nothing here can change the sets remembered.
  for (const auto& set : SetsAnswering(*perm_type, &unkept)) {
    // A caller without room for this set learns it from the answer; the set is not handed out.
    if (*actual_size >= max_size) return ZAR_E_ARRAY_FULL;
    set.CopyTo(&perms[(*actual_size)++]);
    if (*actual_size == max_size) return ZAR_E_ARRAY_FULL;
  }
  return S_OK;
}

const std::vector<ComPtr<IUnknown>>& ZARACPermsList::SetsAnswering(
    const GUID& iid, std::vector<ComPtr<IUnknown>>* unkept) {
  for (const Answering& known : answering_) {
    if (known.iid == iid) return known.sets;
  }
  Answering found{iid, {}, {}};
  const std::vector<ComPtr<SetNode>> nodes = nodes_;
  for (const auto& node : nodes) {
    ComPtr<IZARACPermsObj> set = SetOf(node->node());
    ComPtr<IUnknown> answer;
    if (set && set->QueryInterface(iid, answer.ReleaseAndGetVoidAddress()) == S_OK) {
      found.sets.push_back(std::move(answer));
    }
  }
  // The walk calls out; set nodes changed meanwhile make what it found stale.
  if (nodes != nodes_) {
    *unkept = std::move(found.sets);
    return *unkept;
  }
  for (const auto& set : found.sets) {
    ComPtr<IZARACPermsObj> object;
    found.objects.push_back(SUCCEEDED(ComQuery(set.Get(), &object)) ? object.Get() : nullptr);
  }
  answering_.push_back(std::move(found));
  return answering_.back().sets;
}

const std::vector<IZARACPermsObj*>* ZARACPermsList::SetsToMerge(const GUID& iid) {
  std::vector<ComPtr<IUnknown>> unkept;
  if (&SetsAnswering(iid, &unkept) == &unkept) return nullptr;
  for (const Answering& known : answering_) {
    if (known.iid == iid) return &known.objects;
  }
  return nullptr;
}

HRESULT ZARACPermsList::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::vector<ComPtr<SetNode>> nodes = nodes_;
  for (const auto& node : nodes) {
    if (ComPtr<IZARACPermsObj> set = SetOf(node->node())) set->Reset(type);
  }
  return S_OK;
}

HRESULT ZARACPermsList::GetGroupName(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  if (!parent_) return E_FAIL;
  ComPtr<IZARACGroup_Priv> group;
  if (HRESULT hr = ComQuery(parent_.Get(), &group); FAILED(hr)) return hr;
  return group->GetName(name);
}

HRESULT ZARACPermsList::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACPermsList;
  return S_OK;
}

HRESULT ZARACPermsList::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARACPermsList::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  outcome_ = kLoadOutcomeRead;
  damage_reported_ = false;
  ComPtr<IZARGatrix_Priv> manager;
  ComPtr<IUnknown> found;
  if (state().extensions() &&
      SUCCEEDED(state().extensions()->FindGdxExtension(CLSID_ZARGatrix, found.GetAddressOf())) &&
      found) {
    ComQuery(found.Get(), &manager);
  }

  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  version_ = version;
  // Another version's records are not ours to read; the owner decides what that means.
  if (version != kVersion) {
    outcome_ = kLoadOutcomeOtherVersion;
    return S_OK;
  }
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
  int custom_records = 0;
  if (HRESULT hr = LoadRecords(stream, count, manager.Get(), &custom_records); FAILED(hr)) {
    return hr;
  }
  // Custom projects once came in more records than one; such a stream's count says nothing
  // about the areas it holds.
  if (custom_records >= 2) return S_OK;
  const uint32_t rows = static_cast<uint32_t>(GetPermTypeCount());
  if (count > rows) {
    MarkDamaged(manager.Get());
  } else if (count < rows) {
    // Written before the newer areas existed: those get the group's defaults.
    ResetUnloadedSets();
  }
  return S_OK;
}

HRESULT ZARACPermsList::LoadRecords(IStream* stream, uint32_t count, IZARGatrix_Priv* manager,
                                    int* custom_records) {
  std::vector<IZARACPerms_Priv*> read;
  // Every record moves the stream on by at least its 20 header bytes, so a count larger than
  // the stream ends at a failing read.
  for (uint32_t index = 0; index < count; ++index) {
    CLSID clsid{};
    if (HRESULT hr = ReadGuid(stream, &clsid); FAILED(hr)) return hr;
    const bool custom = clsid == CLSID_ZARACPerms3rdParty;
    if (custom) ++*custom_records;
    uint32_t size = 0;
    uint64_t start = 0;
    uint64_t left = 0;
    if (FAILED(ReadU32(stream, &size)) || FAILED(Position(stream, &start)) ||
        FAILED(StreamBytesLeft(stream, &left))) {
      return E_FAIL;
    }
    // A record shorter than its header, or ending past the stream, has no end to go on from.
    if (size < 16 || size - 16 > left) return STG_E_DOCFILECORRUPT;
    const uint64_t end = start + size - 16;

    if (IZARACPerms_Priv* node = FindSetNode(clsid)) {
      // The custom set's later record wins without a mark, as such streams were written;
      // any other class read twice is damage, and its later record wins too.
      if (!custom && std::find(read.begin(), read.end(), node) != read.end()) {
        MarkDamaged(manager);
      }
      read.push_back(node);
      ComPtr<IPersistStream> persist;
      if (SUCCEEDED(ComQuery(node, &persist))) persist->Load(stream);
    } else {
      MarkDamaged(manager);
    }

    uint64_t now = 0;
    if (FAILED(Position(stream, &now))) return E_FAIL;
    if (now != end) {
      // A set that read too much or too little, or a record no set reads: go on after it.
      MarkDamaged(manager);
      LARGE_INTEGER to{};
      to.QuadPart = static_cast<int64_t>(end);
      if (FAILED(stream->Seek(to, STREAM_SEEK_SET, nullptr))) return E_FAIL;
    }
  }
  return S_OK;
}

IZARACPerms_Priv* ZARACPermsList::FindSetNode(REFCLSID clsid) {
  for (const auto& node : nodes_) {
    ComPtr<IPersist> persist;
    CLSID own{};
    if (ComPtr<IZARACPermsObj> set = SetOf(node->node());
        set && SUCCEEDED(ComQuery(set.Get(), &persist)) && SUCCEEDED(persist->GetClassID(&own)) &&
        own == clsid) {
      return node->node();
    }
  }
  return nullptr;
}

void ZARACPermsList::MarkDamaged(IZARGatrix_Priv* manager) {
  if (damage_reported_) return;
  damage_reported_ = true;
  if (manager != nullptr) {
    manager->SetBadFile();
  } else {
    outcome_ = kLoadOutcomeDamaged;
  }
}

void ZARACPermsList::ResetUnloadedSets() {
  Bstr group;
  GetGroupName(group.Out());
  const eResetType type = IsAdminGroupName(group.Get()) ? ertAdmin : ertEveryone;
  for (const auto& node : nodes_) {
    ComPtr<IZARACPermsObj> set = SetOf(node->node());
    ComPtr<IZARACPermsObj_Priv> loaded;
    if (set && SUCCEEDED(ComQuery(set.Get(), &loaded)) && loaded->IsLoaded() == S_FALSE) {
      set->Reset(type);
    }
  }
}

HRESULT ZARACPermsList::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteU32(stream, version_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(nodes_.size())); FAILED(hr)) return hr;
  for (const auto& node : nodes_) {
    ComPtr<IPersistStream> persist;
    if (FAILED(ComQuery(node->node(), &persist))) return E_FAIL;
    if (HRESULT hr = persist->Save(stream, TRUE); FAILED(hr)) return hr;
  }
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACPermsList::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // The version and the count, then the set records.
  uint64_t total = 2 * sizeof(uint32_t);
  for (const auto& node : nodes_) {
    ComPtr<IPersistStream> persist;
    ULARGE_INTEGER one{};
    if (FAILED(ComQuery(node->node(), &persist))) return E_FAIL;
    if (HRESULT hr = persist->GetSizeMax(&one); FAILED(hr)) return hr;
    total += one.QuadPart;
  }
  size->QuadPart = total;
  return S_OK;
}

HRESULT ZARACPermsList::GetLoadOutcome(LONG* outcome) {
  if (outcome == nullptr) return E_POINTER;
  *outcome = outcome_;
  return S_OK;
}

HRESULT ZARACPermsList::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_PERMISSIONS)).Detach();
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

bool ZARACPermsList::HasCommandText(LONG command) const { return command == ID_CMD_NEW_GROUP; }

LONG ZARACPermsList::HasSetNodeNamed(std::string_view name) {
  ModuleStateScope scope(ExtensionModuleState());
  for (const auto& node : nodes_) {
    Bstr label;
    if (SUCCEEDED(node->node()->GetName(label.Out())) && Utf8FromBstr(label.Get()) == name) {
      return 1;
    }
  }
  return 0;
}

LONG ZARACPermsList::RemoveSetNodeByClassId(REFCLSID clsid) {
  ModuleStateScope scope(ExtensionModuleState());
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    ComPtr<IPersist> persist;
    CLSID own{};
    if (FAILED(ComQuery((*it)->node(), &persist)) || FAILED(persist->GetClassID(&own)) ||
        own != clsid) {
      continue;
    }
    ComPtr<SetNode> removed = *it;
    removed->RemoveFromNavigator();
    // Shut down before the last release: the node and its set hold each other.
    removed->ShutdownNode();
    nodes_.erase(it);
    SetNodesChanged();
    return 1;
  }
  return 0;
}
