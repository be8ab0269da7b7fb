// A child node reached only through its own _Priv interface and IGdxExtPropNotify. A parent
// holds such a link for a child it created by class id: whoever implements the class (our node,
// a stand-in, a test's double), the parent drives it the same way.
#pragma once

#include "hostapi/gdx_extensions.h"
#include "platform/com/com_ptr.h"
#include "users_groups/node_link.h"

template <typename Priv>
class PrivNodeLink final : public NodeLink {
 public:
  // Null for a null child.
  static ComPtr<NodeLink> Wrap(Priv* child) {
    ComPtr<NodeLink> link;
    if (child != nullptr) link = new PrivNodeLink(child);
    return link;
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override {
    return child_->AddToNavigator(tab, parent_id, image_list);
  }
  HRESULT RemoveFromNavigator() override { return child_->RemoveFromNavigator(); }
  HRESULT RefreshNodes(LONG state) override { return child_->RefreshNodes(state); }
  // A failure is no answer: its bits must not read as a label change.
  LONG NotifyPropChanged(const GUID* object, LONG property_id) override {
    if (!notify_) return 0;
    const HRESULT answer = notify_->PropChanged(object, property_id);
    return FAILED(answer) ? 0 : static_cast<LONG>(answer);
  }
  void NotifyObjectDeleted(const GUID* object) override {
    if (notify_) notify_->ObjectDeleted(object);
  }
  void ShutdownNode() override { child_->Shutdown(); }

 private:
  explicit PrivNodeLink(Priv* child) : child_(child) { ComQuery(child, &notify_); }
  ~PrivNodeLink() = default;

  ComPtr<Priv> child_;
  ComPtr<IGdxExtPropNotify> notify_;  // null: the child hears of no changes
  ULONG refs_ = 0;
};
