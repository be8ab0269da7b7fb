// Writing a method's one output value: E_POINTER for a null output, else the value and S_OK.
#pragma once

#include "platform/com/hresult.h"

template <typename T>
HRESULT AnswerOut(T* out, T value) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}
