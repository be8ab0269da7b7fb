/*
 * Implements the calls of the tool manager, output window and main window. Each keeps state that
 * the host and tests read back.
 */
#include "host/framework_windows.h"

#include <algorithm>

#include "platform/automation/utf.h"

HRESULT ToolManager::ShowTool(REFGUID tool, LONG show) {
  // An unknown tool fails with E_INVALIDARG. For a known tool, show 0 succeeds but is not
  // recorded, and a repeated show is recorded each time.
  if (std::find(tools_.begin(), tools_.end(), tool) == tools_.end()) return E_INVALIDARG;
  if (show != 0) shown_.push_back(tool);
  return S_OK;
}

HRESULT OutputWindow::FindTab(BSTR name, LONG* tab) {
  if (tab == nullptr) return E_POINTER;
  *tab = 0;
  // SysStringLen of a null BSTR is 0, so a null name is rejected here too.
  if (SysStringLen(name) == 0) return E_INVALIDARG;
  std::u16string wanted(name, SysStringLen(name));
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.name == wanted; });
  if (it == tabs_.end()) {
    // An unknown name creates a tab. For example FindTab("Log") gives 1, then FindTab("Other")
    // gives 2, and FindTab("Log") again gives 1.
    tabs_.push_back({wanted, {}});
    it = tabs_.end() - 1;
  }
  *tab = static_cast<LONG>(it - tabs_.begin()) + 1;
  return S_OK;
}

HRESULT OutputWindow::WriteLine(LONG tab, BSTR text) {
  // Tab numbers run from 1 to the number of tabs, so 0, a negative number and any number past the
  // last tab are rejected.
  if (tab <= 0 || static_cast<size_t>(tab) > tabs_.size()) return E_INVALIDARG;
  Tab& target = tabs_[static_cast<size_t>(tab) - 1];
  target.lines.push_back(Utf8FromBstr(text));
  // The line is stored before the sink sees it, so the sink is passed the stored copy.
  if (sink_) sink_(target.name, target.lines.back());
  return S_OK;
}

HRESULT MainWindow::GetHwnd(HWND* window) {
  if (window == nullptr) return E_POINTER;
  // The object's address: never null, and distinct for each main window.
  *window = reinterpret_cast<HWND>(this);
  return S_OK;
}

HRESULT MainWindow::LoadHostString(LONG id, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  if (id != kHostStringOutputTab) return E_INVALIDARG;
  *text = SysAllocString(kOutputTabName);
  // A string id other than the output tab id fails with E_INVALIDARG and leaves *text null.
  return *text ? S_OK : E_OUTOFMEMORY;
}
