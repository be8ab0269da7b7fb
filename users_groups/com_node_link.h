// A child node that its parent reaches only through the child's COM interfaces (its _Priv
// interface for the navigator steps and shut-down, IGdxExtPropNotify for notifications), so that
// a child of another class, module or a test's double takes part in the node protocol.
//
//   ComPtr<ComNodeLink<IZARACGroup_Priv>> link = ComNodeLink<IZARACGroup_Priv>::Make(group);
#pragma once

#include <atomic>

#include "hostapi/gdx_extensions.h"
#include "platform/com/com_ptr.h"
#include "users_groups/node_link.h"

template <typename Priv>
class ComNodeLink final : public NodeLink {
 public:
  static ComPtr<ComNodeLink> Make(Priv* node) { return ComPtr<ComNodeLink>(new ComNodeLink(node)); }

  ULONG AddRef() override { return ++count_; }
  ULONG Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

  Priv* node() const { return node_.Get(); }
  // The child's identity: the pointer its QueryInterface gives for IUnknown.
  IUnknown* identity() const { return identity_; }

  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override {
    return node_->AddToNavigator(tab, parent_id, image_list);
  }
  HRESULT RemoveFromNavigator() override { return node_->RemoveFromNavigator(); }
  HRESULT RefreshNodes(LONG state) override { return node_->RefreshNodes(state); }
  // A child without the notification interface owns no object that could change.
  LONG NotifyPropChanged(const GUID* object, LONG property_id) override {
    return notify_ ? static_cast<LONG>(notify_->PropChanged(object, property_id)) : 0;
  }
  void NotifyObjectDeleted(const GUID* object) override {
    if (notify_) notify_->ObjectDeleted(object);
  }
  void ShutdownNode() override { node_->Shutdown(); }

 private:
  explicit ComNodeLink(Priv* node) : node_(node) {
    ComQuery(node, &notify_);
    ComPtr<IUnknown> unknown;
    if (SUCCEEDED(ComQuery(node, &unknown))) identity_ = unknown.Get();
  }
  ~ComNodeLink() = default;

  std::atomic<ULONG> count_{0};
  ComPtr<Priv> node_;
  ComPtr<IGdxExtPropNotify> notify_;
  // Not counted: node_ keeps the object alive.
  IUnknown* identity_ = nullptr;
};

// The canonical IUnknown of any interface pointer, for identity comparisons; null when it has none.
inline IUnknown* IdentityOf(IUnknown* object) {
  ComPtr<IUnknown> unknown;
  if (object == nullptr || FAILED(ComQuery(object, &unknown))) return nullptr;
  return unknown.Get();
}
