#include "permissions/perms_node.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "idl/gatrix_classes.h"
#include "platform/storage/memory_stream.h"
#include "util/coding.h"

namespace {

// The set's payload, saved into memory: the record's size field counts it, plus 16, as the
// format has always counted the class id in it, and the size is written before the payload.
HRESULT SavePayload(IPersistStream* set, std::vector<uint8_t>* payload) {
  ComPtr<IStream> memory;
  if (FAILED(CreateMemoryStream(nullptr, 0, memory.GetAddressOf()))) return E_FAIL;
  if (FAILED(set->Save(memory.Get(), TRUE))) return E_FAIL;
  if (FAILED(GetMemoryStreamBytes(memory.Get(), payload))) return E_FAIL;
  if (payload->size() > std::numeric_limits<uint32_t>::max() - 16) return E_FAIL;
  return S_OK;
}

}  // namespace

HRESULT ZARACPerms::Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                               IUnknown* parent, IZARACPermsObj* set) {
  ModuleStateScope scope(ExtensionModuleState());
  set_ = set;
  ComQuery(parent, &parent_);
  // The set reaches this node's IZARACPermsSink through the node's own IUnknown.
  if (set_) set_->Initialize(sink, extensions, NodeUnknown());
  InitializeNode(window, sink, extensions);
  return S_OK;
}

HRESULT ZARACPerms::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACPerms::ShutdownParts() {
  if (ComPtr<IZARACPermsObj> set = std::move(set_)) set->Shutdown();
  parent_ = nullptr;
}

HRESULT ZARACPerms::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACPerms::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (set_) set_->put_Name(name);
  return S_OK;
}

HRESULT ZARACPerms::GetPermsObject(IZARACPermsObj** set) {
  ModuleStateScope scope(ExtensionModuleState());
  if (set == nullptr) return E_POINTER;
  return set_.CopyTo(set);
}

HRESULT ZARACPerms::GetVisible(LONG* visible) {
  ModuleStateScope scope(ExtensionModuleState());
  if (visible == nullptr) return E_POINTER;
  *visible = visible_;
  return S_OK;
}

HRESULT ZARACPerms::PutVisible(LONG visible) {
  ModuleStateScope scope(ExtensionModuleState());
  visible_ = visible;
  return S_OK;
}

HRESULT ZARACPerms::GetGroupName(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  if (!parent_) return E_FAIL;
  return parent_->GetGroupName(name);
}

HRESULT ZARACPerms::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACPerms;
  return S_OK;
}

HRESULT ZARACPerms::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARACPerms::Load(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  // The list checks where the set stopped against the record's size; a set that could not
  // read its payload is left as it was.
  ComPtr<IPersistStream> persist;
  if (set_ && SUCCEEDED(ComQuery(set_.Get(), &persist))) persist->Load(stream);
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACPerms::Save(IStream* stream, BOOL) {
  if (stream == nullptr) return E_POINTER;
  ComPtr<IPersistStream> persist;
  if (!set_ || FAILED(ComQuery(set_.Get(), &persist))) return E_FAIL;
  std::vector<uint8_t> payload;
  CLSID clsid{};
  if (FAILED(SavePayload(persist.Get(), &payload))) return E_FAIL;
  if (FAILED(persist->GetClassID(&clsid))) return E_FAIL;
  const auto size = static_cast<uint32_t>(payload.size() + 16);
  if (FAILED(WriteGuid(stream, clsid)) || FAILED(WriteU32(stream, size))) return E_FAIL;
  // A payload that failed half-way would leave the stream short of the size just written.
  if (HRESULT hr = WriteExactly(stream, payload.data(), static_cast<ULONG>(payload.size()));
      FAILED(hr)) {
    return hr;
  }
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACPerms::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  ComPtr<IPersistStream> persist;
  if (!set_ || FAILED(ComQuery(set_.Get(), &persist))) return E_FAIL;
  if (HRESULT hr = persist->GetSizeMax(size); FAILED(hr)) return hr;
  // The class id and the size field in front of the set's record.
  size->QuadPart += kGuidByteLength + sizeof(uint32_t);
  return S_OK;
}

HRESULT ZARACPerms::Label(BSTR* name) {
  if (!set_) return E_FAIL;
  return set_->get_Name(name);
}

HRESULT ZARACPerms::RunCommand(LONG command) {
  if (command != kCommandHelp) return RecordNavigatorNode::RunCommand(command);
  if (!set_) return S_FALSE;
  return set_->ShowHelp(state().help().Get());
}

HRESULT ZARACPerms::InspectedRecord(ComPtr<IDispatch>* record) {
  if (!set_) return E_FAIL;
  return ComQuery(set_.Get(), record);
}

void ZARACPerms::ShowSelectionHelp() {
  if (set_) set_->ShowCompanionHelp(state().help().Get());
}

void ZARACPerms::ShowPropertyHelp(IDispatch*, DISPID id) {
  if (set_) set_->ShowCompanionHelpProp(state().help().Get(), id);
}
