// The extension's tab of the host's output pane: found once through the host framework, then
// written line by line, bringing the output tool up before each line. Every step is optional:
// without the host's services the lines go nowhere and the caller's result stays as it was.
#pragma once

#include <string>

#include "hostapi/host_framework.h"
#include "hostapi/host_windows.h"
#include "platform/com/com_ptr.h"

class OutputPane {
 public:
  // The tab named by the host's output-tab string; an empty pane when `framework` is null or
  // one of its services is missing.
  static OutputPane Open(IHostFramework* framework);

  // Brings the output tool up, then writes the line.
  void Line(const std::string& text) const;
  // The two steps apart, for a caller that shows the pane before it asks anything.
  void Show() const;
  void Write(const std::string& text) const;

 private:
  ComPtr<IZAROutputWindow> output_;
  ComPtr<IZARToolManager> tools_;
  LONG tab_ = 0;
};
