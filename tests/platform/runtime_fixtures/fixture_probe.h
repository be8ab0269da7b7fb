// What the runtime tests and their in-process server fixture share: the classes the fixture
// serves, and the interface through which a test asks an object where it came from.
#pragma once

#include "platform/com/unknown.h"

struct IFixtureProbe : IUnknown {
  GATRIX_IID(0x6A1D52E0, 0x3C1B, 0x4F7A, 0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01);
  // 1 or 2 for the fixture module's two classes; other numbers for the tests' own classes.
  virtual HRESULT Origin(int* origin) = 0;
};

inline constexpr CLSID kFixtureClassOne = {
    0x6A1D52E1, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};
inline constexpr CLSID kFixtureClassTwo = {
    0x6A1D52E2, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};

// The fixture module's file name, beside the test executable.
inline constexpr const char* kFixtureModuleName = "runtime_fixture.so";
