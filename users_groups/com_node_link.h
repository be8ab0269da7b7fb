// A child node that its parent made in process by class id, held as the NodeLink the parent
// walks. The parent reaches it only through COM, so a class registered in the child's place
// serves as well: the child's _Priv interface (every node class gives it the same
// AddToNavigator, RemoveFromNavigator, RefreshNodes and Shutdown) and its IGdxExtPropNotify. A
// leaf whose interface names its refresh otherwise gives that method as `kRefresh`.
//
//   ComPtr<ComNodeLink<IZARACPerms_Priv>> link = ComNodeLink<IZARACPerms_Priv>::Make(node.Get());
#pragma once

#include "hostapi/gdx_extensions.h"
#include "platform/com/com_ptr.h"
#include "users_groups/node_link.h"

template <typename Priv, HRESULT (Priv::*kRefresh)(LONG) = &Priv::RefreshNodes>
class ComNodeLink final : public NodeLink {
 public:
  static ComPtr<ComNodeLink> Make(Priv* node) {
    ComPtr<ComNodeLink> link;
    link.Attach(new ComNodeLink(node));
    return link;
  }

  Priv* node() const { return node_.Get(); }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override {
    return node_->AddToNavigator(tab, parent_id, image_list);
  }
  HRESULT RemoveFromNavigator() override { return node_->RemoveFromNavigator(); }
  HRESULT RefreshNodes(LONG state) override { return (node_.Get()->*kRefresh)(state); }
  // A child without notifications, or one whose call fails, has no part in the change.
  LONG NotifyPropChanged(const GUID* object, LONG property_id) override {
    if (!notify_) return 0;
    const HRESULT result = notify_->PropChanged(object, property_id);
    return FAILED(result) ? 0 : static_cast<LONG>(result);
  }
  void NotifyObjectDeleted(const GUID* object) override {
    if (notify_) notify_->ObjectDeleted(object);
  }
  void ShutdownNode() override { node_->Shutdown(); }

 private:
  explicit ComNodeLink(Priv* node) : node_(node) { ComQuery(node, &notify_); }
  ~ComNodeLink() = default;

  ULONG references_ = 1;
  ComPtr<Priv> node_;
  ComPtr<IGdxExtPropNotify> notify_;
};
