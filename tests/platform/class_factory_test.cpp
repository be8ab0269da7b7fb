/*
 * Checks the class factory made by CreateClassFactoryFor and ClassFactory::Create. Objects are
 * built through the class's own creator, and an outer object is refused as the class's aggregation
 * rules decide. Holding a factory and calling LockServer move ThisModule's counts, never the
 * platform module's. Every count is read as a difference from a starting value, so other live
 * objects or locks do not affect the checks.
 */
#include <gtest/gtest.h>

#include "platform/com/class_factory.h"

namespace {

struct IGadget : IUnknown {
  GATRIX_IID(0x6A1D0101, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x11);
  virtual LONG Size() = 0;
};

class Gadget : public ComObject<Gadget, IGadget> {
 public:
  LONG Size() override { return 9; }
};

// kAggregatable set to false makes this class refuse any outer object, even when only IUnknown is
// asked for.
class Lonely : public ComObject<Lonely, IGadget> {
 public:
  static constexpr bool kAggregatable = false;
  LONG Size() override { return 1; }
};

TEST(ClassFactory, CreatesThroughItsCreator) {
  // A starting value, so that only the change the factory causes is checked.
  const long live = ThisModule().objects.load();
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<Gadget>(IClassFactory::kIID, factory.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(ThisModule().objects.load(), live + 1);  // a held factory keeps the module loaded

  ComPtr<IGadget> gadget;
  ASSERT_EQ(factory->CreateInstance(nullptr, IGadget::kIID, gadget.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(gadget->Size(), 9);
  // A null out pointer is refused with E_POINTER.
  EXPECT_EQ(factory->CreateInstance(nullptr, IGadget::kIID, nullptr), E_POINTER);

  // Aggregation rules are the class's: only IUnknown with an outer object.
  void* object = &object;
  // Gadget can be aggregated, but an outer object with any interface other than IUnknown is
  // refused, and the out pointer, which starts non-null, is cleared.
  EXPECT_EQ(factory->CreateInstance(gadget.Get(), IGadget::kIID, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  ComPtr<IClassFactory> lonely;
  ASSERT_EQ(CreateClassFactoryFor<Lonely>(IID_IUnknown, lonely.ReleaseAndGetVoidAddress()), S_OK);
  // Lonely refuses the outer object even though IUnknown is asked for.
  EXPECT_EQ(lonely->CreateInstance(gadget.Get(), IID_IUnknown, &object), CLASS_E_NOAGGREGATION);

  gadget = nullptr;
  factory = nullptr;
  lonely = nullptr;
  // With the gadget and both factories released, the object count is back at its starting value.
  EXPECT_EQ(ThisModule().objects.load(), live);
}

// Two locks raise ThisModule().locks by two and leave PlatformModuleCounts() as they were.
TEST(ClassFactory, LockServerCountsTheCallersModule) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<Gadget>(IClassFactory::kIID, factory.ReleaseAndGetVoidAddress()),
            S_OK);
  const long locks = ThisModule().locks.load();
  const long platform_locks = PlatformModuleCounts().locks.load();
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(ThisModule().locks.load(), locks + 2);
  EXPECT_EQ(PlatformModuleCounts().locks.load(), platform_locks);
  factory = nullptr;
  EXPECT_FALSE(ThisModule().CanUnload());  // the locks outlive the factory

  ASSERT_EQ(CreateClassFactoryFor<Gadget>(IClassFactory::kIID, factory.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(ThisModule().locks.load(), locks);
  // An unlock below zero returns E_UNEXPECTED and leaves the count as it is; it is tried only when
  // no lock was held at the start, so locks held by others are not touched.
  if (locks == 0) {
    EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
  }
  EXPECT_EQ(ThisModule().locks.load(), locks);
}

// Create returns E_INVALIDARG for a null creator, E_POINTER for a null out pointer and
// E_NOINTERFACE when the factory is asked for an interface it lacks, and clears the out pointer
// when it fails.
TEST(ClassFactory, RefusesBadArguments) {
  void* object = &object;
  EXPECT_EQ(ClassFactory::Create(nullptr, IClassFactory::kIID, &object), E_INVALIDARG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ClassFactory::Create(&Gadget::CreateInstance, IClassFactory::kIID, nullptr),
            E_POINTER);
  EXPECT_EQ(ClassFactory::Create(&Gadget::CreateInstance, IGadget::kIID, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
}

}  // namespace
