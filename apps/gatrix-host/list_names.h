// What `groups` and `users` print: the names a list query of the manager answers, one per line
// in list order, the whole list however long.
#pragma once

#include <cstdio>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"
#include "util/whole_list.h"

template <class Record, class Manager = IZARGatrix>
using ListQuery = HRESULT (Manager::*)(LONG max_size, LONG* actual_size, Record** records);

// The records the query answers, in list order, each held by one reference; false after a
// message naming `what` ("group list") when the manager answers no queries or the list cannot
// be read. `Manager` is the manager's interface that has the query.
template <class Record, class Manager = IZARGatrix>
bool ReadListRecords(IUnknown* manager, const char* command, const char* what,
                     ListQuery<Record, Manager> query, std::vector<ComPtr<Record>>* held) {
  held->clear();
  ComPtr<Manager> gatrix;
  if (FAILED(ComQuery(manager, &gatrix))) {
    std::fprintf(stderr, "gatrix-host: %s: the access-control manager answers no queries\n",
                 command);
    return false;
  }
  const HRESULT hr = TakeWholeList<Record>(
      [&](LONG room, LONG* count, Record** records) {
        return (gatrix.Get()->*query)(room, count, records);
      },
      held);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the %s could not be read: %s\n", command, what,
                 ResultText(hr).c_str());
    return false;
  }
  return true;
}

template <class Record, class Manager = IZARGatrix>
int PrintListNames(IUnknown* manager, const char* command, const char* what,
                   ListQuery<Record, Manager> query) {
  std::vector<ComPtr<Record>> held;
  if (!ReadListRecords<Record, Manager>(manager, command, what, query, &held)) {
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
