// The framework sink: how an extension finds the host's tools, services and framework
// extensions by id, and the ids the host answers. Implemented by the host, called by the
// manager and by every node that has a user interface.
#pragma once

#include "platform/com/unknown.h"

struct IZARFrameWorkSink : IUnknown {
  GATRIX_IID(0x0613AB61, 0xDCB7, 0x4675, 0x87, 0x24, 0x06, 0xF8, 0x35, 0x8A, 0x4F, 0xCC);
  // Each gives a counted IUnknown of what the id names, or a failure when the host has none.
  virtual HRESULT FindTool(REFGUID tool, IUnknown** object) = 0;
  virtual HRESULT FindService(REFGUID service, IUnknown** object) = 0;
  virtual HRESULT FindFrameWorkExtension(REFGUID extension, IUnknown** object) = 0;
  virtual HRESULT FindUtility(REFGUID utility, IUnknown** object) = 0;
};

// Tools (FindTool).
inline constexpr GUID kToolNavigator = {
    0x1D6A3C66, 0xDC25, 0x11D0, {0x85, 0x18, 0x00, 0xA0, 0xC9, 0x11, 0xCF, 0x2E}};
inline constexpr GUID kToolPropertyInspector = {
    0x54830F43, 0x04FC, 0x11D1, {0xAF, 0xD5, 0x00, 0x00, 0x86, 0x08, 0x7A, 0xEF}};
inline constexpr GUID kToolRequiredTool = {
    0xC05E32E1, 0x44C5, 0x11D1, {0x8C, 0x24, 0x08, 0x34, 0x07, 0xC1, 0x00, 0x00}};
inline constexpr GUID kToolOutputWindow = {
    0x96C754FD, 0x94A6, 0x4CC9, {0xA0, 0x9C, 0x28, 0x9E, 0x26, 0xBF, 0x84, 0x76}};

// Services (FindService).
inline constexpr GUID kServiceGdxLocal = {
    0xE136B831, 0xF76D, 0x11D0, {0xA3, 0xDF, 0x00, 0xC0, 0xF0, 0x14, 0x7F, 0x2A}};
inline constexpr GUID kServiceHelp = {
    0x85BA1831, 0x2C26, 0x11D1, {0x8C, 0x24, 0x44, 0x45, 0x53, 0x54, 0x00, 0x01}};

// Framework extensions (FindFrameWorkExtension); the tool manager's id is also its IID.
inline constexpr GUID kExtensionToolManager = {
    0xB479D500, 0x3DA0, 0x11D1, {0x8C, 0x24, 0x08, 0x34, 0x07, 0xC1, 0x00, 0x00}};

// The required tool is held by the manager for its whole life and never called.
struct IZARRequiredTool : IUnknown {
  GATRIX_IID(0x099CB578, 0xC0FA, 0x49E8, 0x90, 0x63, 0x2D, 0xDB, 0x29, 0x80, 0xE9, 0x74);
};
