// XML documents for data that the extension exchanges as files: parsed from bytes the caller
// has read (never from a name or a URL), created empty, and written back as bytes. A document
// is handed out as IUnknown; its node interfaces are in platform/xml/xml_dom.h.
#pragma once

#include <cstddef>
#include <string>

#include "platform/com/unknown.h"

// The largest document the parser takes.
inline constexpr size_t kXmlMaxDocumentBytes = size_t{4} << 20;
// The deepest nesting of elements the parser takes (the document element is at depth 1).
inline constexpr int kXmlMaxDepth = 256;

// A new document holding the parsed bytes. Refuses (E_INVALIDARG) a document that is not well
// formed, has a document type declaration, nests too deep or is larger than the limit.
HRESULT ParseXmlDocument(const void* bytes, size_t size, IUnknown** document);
// A new document without any node.
HRESULT CreateXmlDocument(IUnknown** document);
// The document as UTF-8 bytes with an XML declaration.
HRESULT SerializeXmlDocument(IUnknown* document, std::string* bytes);
