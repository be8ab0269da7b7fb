// The host's window services other than navigator and inspector: the tool manager, the output
// window with its tabs of lines, the main window and the busy indicator. Each keeps what it was
// asked, for the host to show and for tests to read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostapi/framework_sink.h"
#include "hostapi/host_windows.h"
#include "platform/com/com_object.h"

class ToolManager : public ComObject<ToolManager, IZARToolManager> {
 public:
  // Only tools the host has can be brought up.
  void AddTool(REFGUID tool) { tools_.push_back(tool); }

  const std::vector<GUID>& shown() const { return shown_; }
  int selection_changes() const { return selection_changes_; }

  HRESULT ShowTool(REFGUID tool, LONG show) override;
  HRESULT SelectionChanged() override {
    ++selection_changes_;
    return S_OK;
  }

 private:
  std::vector<GUID> tools_;
  std::vector<GUID> shown_;
  int selection_changes_ = 0;
};

class OutputWindow : public ComObject<OutputWindow, IZAROutputWindow> {
 public:
  struct Tab {
    std::u16string name;
    std::vector<std::string> lines;  // UTF-8
  };
  // Also hands every line to the host as it is written (for a terminal).
  using LineSink = std::function<void(const std::u16string& tab, const std::string& line)>;

  void SetLineSink(LineSink sink) { sink_ = std::move(sink); }
  // Tab numbers are positions + 1.
  const std::vector<Tab>& tabs() const { return tabs_; }

  HRESULT FindTab(BSTR name, LONG* tab) override;
  HRESULT WriteLine(LONG tab, BSTR text) override;

 private:
  std::vector<Tab> tabs_;
  LineSink sink_;
};

class MainWindow : public ComObject<MainWindow, IZARMainWindow> {
 public:
  // The host's own text for the extension's output tab.
  static constexpr char16_t kOutputTabName[] = u"Access Control";

  HRESULT GetHwnd(HWND* window) override;
  HRESULT LoadHostString(LONG id, BSTR* text) override;
};

class BusyIndicator : public ComObject<BusyIndicator, IZARBusyIndicator> {
 public:
  // Every value set, in order.
  const std::vector<LONG>& history() const { return history_; }

  HRESULT SetBusy(LONG busy) override {
    history_.push_back(busy);
    return S_OK;
  }

 private:
  std::vector<LONG> history_;
};
