// What the workstation classes share beyond the node protocol: the host's framework sink for a
// node that has a window (a node without one shows nothing and asks nothing), and their audit
// entries, written through the audit writer bound to the node's extension list.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

// The host framework object's sink when `window` is given and the host has one; else null.
ComPtr<IZARFrameWorkSink> FrameworkSinkFor(HWND window);

// Nothing is written without an extension list.
void WriteWorkstationsAudit(IGdxExtensions* extensions, std::string_view message, int title_id);

// The resource text `id` filled with the UTF-16 texts `args`, as UTF-8.
std::string FormatText(int id, std::initializer_list<std::u16string_view> args);

// The first Format(`format_id`, n) for n = 1 to count + 1 that `taken` refuses; the last number
// when each is taken.
std::u16string FirstFreeName(int format_id, size_t count,
                             const std::function<bool(std::u16string_view)>& taken);

// A BSTR's text; null is the empty text.
inline std::u16string_view TextOf(BSTR text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}
