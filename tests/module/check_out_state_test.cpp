// Folding the manager's check-out state through the host's extension list, against a fake
// manager and a fake list; every reference taken on the way is given back.
#include <gtest/gtest.h>

#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix_priv.h"
#include "module/check_out_state.h"
#include "platform/com/com_object.h"
#include "tests/support/manager_stubs.h"

namespace {

// Nothing but the check-out state is asked of the manager.
class FakeManager : public ComObject<FakeManager, ZARGatrixPrivStubs> {
 public:
  HRESULT IsCheckedOut(LONG* state) override {
    *state = state_;
    return S_OK;
  }
  LONG state_ = kCheckOutNoState;
};

// A manager that does not answer the private interface.
class ForeignExtension : public ComObject<ForeignExtension, IGdxExtPropNotify> {
 public:
  HRESULT PropChanged(const GUID*, LONG) override { return S_OK; }
  HRESULT ObjectDeleted(const GUID*) override { return S_OK; }
};

class FakeExtensionList : public ComObject<FakeExtensionList, IGdxExtensions> {
 public:
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || manager_ == nullptr) return E_FAIL;
    return manager_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(extension));
  }
  ComPtr<IUnknown> manager_;
};

TEST(CheckOutState, FoldsTheManagersState) {
  ComPtr<FakeManager> manager;
  ASSERT_EQ(FakeManager::CreateObject(&manager), S_OK);
  ComPtr<FakeExtensionList> list;
  ASSERT_EQ(FakeExtensionList::CreateObject(&list), S_OK);
  list->manager_ = ComPtr<IUnknown>(static_cast<IZARGatrix_Priv*>(manager.Get()));

  const struct {
    LONG state;
    int folded;
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 0}, {0, 0}, {-1, 0}, {6, 0}};
  for (const auto& c : cases) {
    manager->state_ = c.state;
    EXPECT_EQ(GetCheckOutState(list.Get()), c.folded) << "state " << c.state;
  }
  EXPECT_EQ(NodeImageIndex(GetCheckOutState(list.Get()), 3), 3);
  manager->state_ = 1;
  EXPECT_EQ(NodeImageIndex(GetCheckOutState(list.Get()), 3), 13);
  list->manager_.Reset();
}

TEST(CheckOutState, IsZeroWhenTheManagerCannotBeAsked) {
  EXPECT_EQ(GetCheckOutState(nullptr), 0);
  ComPtr<FakeExtensionList> list;
  ASSERT_EQ(FakeExtensionList::CreateObject(&list), S_OK);
  EXPECT_EQ(GetCheckOutState(list.Get()), 0);  // no manager in the list

  ComPtr<ForeignExtension> foreign;
  ASSERT_EQ(ForeignExtension::CreateObject(&foreign), S_OK);
  list->manager_ = ComPtr<IUnknown>(static_cast<IGdxExtPropNotify*>(foreign.Get()));
  EXPECT_EQ(GetCheckOutState(list.Get()), 0);
  list->manager_.Reset();
}

}  // namespace
