// What `groups` and `users` print: the names a list query of the manager answers, one per line
// in list order. The query is asked for its count first, then for that many records.
#pragma once

#include <cstdio>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_list_results.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

template <class Record, class Manager = IZARGatrix>
using ListQuery = HRESULT (Manager::*)(LONG max_size, LONG* actual_size, Record** records);

// `what` names the list in the failure message ("group list"); `Manager` is the manager's
// interface that has the query.
template <class Record, class Manager = IZARGatrix>
int PrintListNames(IUnknown* manager, const char* command, const char* what,
                   ListQuery<Record, Manager> query) {
  ComPtr<Manager> gatrix;
  if (FAILED(ComQuery(manager, &gatrix))) {
    std::fprintf(stderr, "gatrix-host: %s: the access-control manager answers no queries\n",
                 command);
    return kExitFailed;
  }
  LONG count = 0;
  Record* none = nullptr;  // max_size 0: nothing is written, only the count
  HRESULT hr = (gatrix.Get()->*query)(0, &count, &none);
  std::vector<Record*> records;
  if (hr == ZAR_E_ARRAY_FULL && count > 0) {
    records.assign(static_cast<size_t>(count), nullptr);
    hr = (gatrix.Get()->*query)(count, &count, records.data());
  }
  // Each element carries a reference the list handed over.
  std::vector<ComPtr<Record>> held;
  for (Record* record : records) held.emplace_back().Attach(record);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the %s could not be read: %s\n", command, what,
                 ResultText(hr).c_str());
    return kExitFailed;
  }
  for (const ComPtr<Record>& record : held) {
    if (!record) continue;
    Bstr name;
    record->get_Name(name.Out());
    std::printf("%s\n", EscapeField(name.View()).c_str());
  }
  return kExitDone;
}
