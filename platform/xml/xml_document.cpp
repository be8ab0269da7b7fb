#include "platform/xml/xml_document.h"

HRESULT ParseXmlDocument(const void*, size_t, IUnknown** document) {
  if (document) *document = nullptr;
  return E_NOTIMPL;
}

HRESULT CreateXmlDocument(IUnknown** document) {
  if (document) *document = nullptr;
  return E_NOTIMPL;
}

HRESULT SerializeXmlDocument(IUnknown*, std::string* bytes) {
  if (bytes) bytes->clear();
  return E_NOTIMPL;
}
