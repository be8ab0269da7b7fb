// The host's help service (FindService with kServiceHelp): help topics of help files, a message
// with two help links, and help by address.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARHelp : IUnknown {
  GATRIX_IID(0xC891A629, 0xBBE3, 0x4634, 0xBF, 0x55, 0xC7, 0xD6, 0xFF, 0x1C, 0x2A, 0xB9);
  // A failure means the topic was not shown.
  virtual HRESULT ShowTopic(BSTR file, LONG topic, LONG command) = 0;
  // The companion pane's topic, which follows the selection.
  virtual HRESULT ShowCompanionTopic(BSTR file, LONG topic) = 0;
};

struct IZARHelpMessage : IUnknown {
  GATRIX_IID(0xA2DBA5C0, 0xA67E, 0x11D1, 0xBD, 0x7B, 0x00, 0x60, 0x08, 0x2A, 0xE1, 0xA0);
  virtual HRESULT ShowHelpMessage(BSTR text, BSTR detail, BSTR file1, LONG topic1, BSTR file2,
                                  LONG topic2) = 0;
};

struct IZARHelpURL : IUnknown {
  GATRIX_IID(0xC8F166BF, 0x436F, 0x4879, 0xBB, 0xA6, 0x1B, 0xE3, 0xD9, 0x70, 0x26, 0xED);
  virtual HRESULT ShowURL(BSTR url) = 0;
  virtual HRESULT ShowCompanionURL(BSTR url) = 0;
};
