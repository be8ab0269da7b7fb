/*
 * Checks that ComObject's Also<IPersistStream, IPersist> entry answers a query for the base
 * IPersist with the IPersistStream pointer cast to its base. Once both references are gone, the
 * module's count again allows unloading.
 */
#include <gtest/gtest.h>

#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/storage/stream.h"

namespace {

class Persisted : public ComObject<Persisted, IPersistStream, Also<IPersistStream, IPersist>> {
 public:
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = GUID_NULL;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream*, BOOL) override { return S_OK; }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
};

TEST(ComObjectSmoke, BaseInterfaceAnswersThroughDerived) {
  ComPtr<IPersistStream> object;
  ASSERT_EQ(Persisted::CreateInstance(nullptr, IPersistStream::kIID, object.ReleaseAndGetVoidAddress()), S_OK);
  ComPtr<IPersist> persist;
  EXPECT_EQ(object.As(&persist), S_OK);
  // Both pointers name the same object, so no second copy of the base was created.
  EXPECT_EQ(static_cast<IPersist*>(object.Get()), persist.Get());
  object = nullptr;
  persist = nullptr;
  // This holds only if every reference taken above was released.
  EXPECT_TRUE(ThisModule().CanUnload());
}

}  // namespace
