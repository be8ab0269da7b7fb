/*
 * Each Show call converts its BSTR arguments to UTF-8 and packs them into one Request, and Record
 * appends it unless the service is set to fail or the file field is empty.
 */
#include "host/help_service.h"

#include "platform/automation/utf.h"

HRESULT HelpService::Record(Request request) {
  // The failing switch is checked first, so while it is set even a valid request is not recorded.
  if (failing_) return E_FAIL;
  // A topic needs a file and an address needs text: nothing could be shown without them.
  if (request.file.empty()) return E_INVALIDARG;
  requests_.push_back(std::move(request));
  return S_OK;
}

HRESULT HelpService::ShowTopic(BSTR file, LONG topic, LONG command) {
  return Record({Kind::kTopic, Utf8FromBstr(file), topic, command, {}, {}, {}, 0});
}

HRESULT HelpService::ShowCompanionTopic(BSTR file, LONG topic) {
  return Record({Kind::kCompanionTopic, Utf8FromBstr(file), topic, 0, {}, {}, {}, 0});
}

HRESULT HelpService::ShowHelpMessage(BSTR text, BSTR detail, BSTR file1, LONG topic1, BSTR file2,
                                     LONG topic2) {
  return Record({Kind::kMessage, Utf8FromBstr(file1), topic1, 0, Utf8FromBstr(text),
                 Utf8FromBstr(detail), Utf8FromBstr(file2), topic2});
}

HRESULT HelpService::ShowURL(BSTR url) {
  // An address goes into the file field, so an empty URL is refused with E_INVALIDARG, as a
  // missing help file is.
  return Record({Kind::kUrl, Utf8FromBstr(url), 0, 0, {}, {}, {}, 0});
}

HRESULT HelpService::ShowCompanionURL(BSTR url) {
  return Record({Kind::kCompanionUrl, Utf8FromBstr(url), 0, 0, {}, {}, {}, 0});
}
