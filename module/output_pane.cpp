/*
 * Opens the extension's tab through the host framework's main window, output window and tool
 * manager, then writes lines to it.
 */
#include "module/output_pane.h"

#include "hostapi/framework_sink.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"

OutputPane OutputPane::Open(IHostFramework* framework) {
  OutputPane pane;
  if (framework == nullptr) return pane;
  // Not counted: the framework object keeps its services alive.
  IZARMainWindow* main_window = nullptr;
  IZAROutputWindow* output = nullptr;
  IZARToolManager* tools = nullptr;
  if (framework->GetMainWindow(&main_window) != S_OK || main_window == nullptr ||
      framework->GetOutputWindow(&output) != S_OK || output == nullptr) {
    return pane;
  }
  Bstr tab_name;
  // The tab is looked up by the name the host's string table gives for kHostStringOutputTab; any
  // failure leaves an empty pane.
  if (FAILED(main_window->LoadHostString(kHostStringOutputTab, tab_name.Out())) ||
      FAILED(output->FindTab(tab_name.Get(), &pane.tab_))) {
    return pane;
  }
  pane.output_ = output;
  // The tool manager is optional: without it lines are still written, but Show does nothing.
  if (framework->GetToolManager(&tools) == S_OK) pane.tools_ = tools;
  return pane;
}

void OutputPane::Line(const std::string& text) const {
  Show();
  Write(text);
}

void OutputPane::Show() const {
  if (output_ && tools_) tools_->ShowTool(kToolOutputWindow, 1);
}

void OutputPane::Write(const std::string& text) const {
  if (output_) output_->WriteLine(tab_, BstrFromUtf8(text).Get());
}
