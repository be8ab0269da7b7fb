// Parses arbitrary bytes as an XML document and reads the project groups from what parsed.
// Besides no crash and no leak: a parsed document takes a groups container, and what it then
// writes parses again (when within the size limit) with the same groups below it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "platform/com/module_counts.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_dom.h"
#include "users_groups/project_groups_xml.h"

namespace {

ComPtr<IXMLDOMDocument> Parse(const void* data, size_t size) {
  ComPtr<IUnknown> parsed;
  ComPtr<IXMLDOMDocument> document;
  if (ParseXmlDocument(data, size, parsed.GetAddressOf()) == S_OK) {
    FuzzCheck(parsed.As(&document) == S_OK);
  }
  return document;
}

std::vector<GUID> Groups(IXMLDOMDocument* document) {
  std::vector<GUID> groups;
  FuzzCheck(SUCCEEDED(ReadProjectGroupsXml(document, &groups)));
  return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareExtensionInProcess();
  const long objects = PlatformModuleCounts().objects.load();
  {
    ComPtr<IXMLDOMDocument> document = Parse(data, size);
    if (!document) return 0;
    std::vector<GUID> groups = Groups(document.Get());
    FuzzCheck(WriteProjectGroupsXml(document.Get(), groups) == S_OK);
    const std::vector<GUID> written = Groups(document.Get());
    std::string bytes;
    FuzzCheck(SerializeXmlDocument(document.Get(), &bytes) == S_OK);
    if (bytes.size() <= kXmlMaxDocumentBytes) {
      ComPtr<IXMLDOMDocument> again = Parse(bytes.data(), bytes.size());
      FuzzCheck(again != nullptr);
      FuzzCheck(Groups(again.Get()) == written);
    }
  }
  FuzzCheck(PlatformModuleCounts().objects.load() == objects);
  return 0;
}
