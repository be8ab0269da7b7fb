// The host's help service: records every topic, message and address it is asked to show, in
// order, so the host can show them and tests can read them. It can be told to fail, which the
// callers take as "not shown".
#pragma once

#include <string>
#include <vector>

#include "hostapi/help.h"
#include "platform/com/com_object.h"

class HelpService : public ComObject<HelpService, IZARHelp, IZARHelpMessage, IZARHelpURL> {
 public:
  enum class Kind { kTopic, kCompanionTopic, kMessage, kUrl, kCompanionUrl };
  struct Request {
    Kind kind;
    std::string file;  // the help file, or the address
    LONG topic = 0;
    LONG command = 0;   // ShowTopic's third argument
    std::string text;   // a message's two texts and its second link
    std::string detail;
    std::string file2;
    LONG topic2 = 0;
  };

  const std::vector<Request>& requests() const { return requests_; }
  void set_failing(bool failing) { failing_ = failing; }

  HRESULT ShowTopic(BSTR file, LONG topic, LONG command) override;
  HRESULT ShowCompanionTopic(BSTR file, LONG topic) override;
  HRESULT ShowHelpMessage(BSTR text, BSTR detail, BSTR file1, LONG topic1, BSTR file2,
                          LONG topic2) override;
  HRESULT ShowURL(BSTR url) override;
  HRESULT ShowCompanionURL(BSTR url) override;

 private:
  HRESULT Record(Request request);

  std::vector<Request> requests_;
  bool failing_ = false;
};
