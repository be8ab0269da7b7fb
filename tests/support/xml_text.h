// XML documents in tests written as text: parsed from a literal, written back to compare with
// one, and nodes picked out by their path of element names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_dom.h"

// Null when the text is refused.
inline ComPtr<IXMLDOMDocument> ParseXmlText(std::string_view text) {
  ComPtr<IUnknown> parsed;
  ComPtr<IXMLDOMDocument> document;
  if (ParseXmlDocument(text.data(), text.size(), parsed.GetAddressOf()) == S_OK) {
    EXPECT_EQ(parsed.As(&document), S_OK);
  }
  return document;
}

inline ComPtr<IXMLDOMDocument> NewXmlDocument() {
  ComPtr<IUnknown> created;
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(CreateXmlDocument(created.GetAddressOf()), S_OK);
  if (created) {
    EXPECT_EQ(created.As(&document), S_OK);
  }
  return document;
}

inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The document's bytes without the declaration and the final line break.
inline std::string XmlBody(IUnknown* document) {
  std::string bytes;
  EXPECT_EQ(SerializeXmlDocument(document, &bytes), S_OK);
  const std::string_view declaration(kXmlDeclaration);
  if (bytes.compare(0, declaration.size(), declaration) != 0) return "no declaration: " + bytes;
  bytes.erase(0, declaration.size());
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  return bytes;
}

inline std::string XmlNodeName(IXMLDOMNode* node) {
  Bstr name;
  EXPECT_EQ(node->get_nodeName(name.Out()), S_OK);
  return Utf8FromBstr(name.Get());
}

// The first element named `name` among the children of `parent`; null when none.
inline ComPtr<IXMLDOMNode> XmlChild(IXMLDOMNode* parent, std::string_view name) {
  ComPtr<IXMLDOMNode> child;
  parent->get_firstChild(child.GetAddressOf());
  while (child && XmlNodeName(child.Get()) != name) {
    ComPtr<IXMLDOMNode> next;
    child->get_nextSibling(next.GetAddressOf());
    child = std::move(next);
  }
  return child;
}

// Follows element names from `node`: XmlPath(doc, {"root", "a"}).
inline ComPtr<IXMLDOMNode> XmlPath(IXMLDOMNode* node, std::initializer_list<std::string_view> names) {
  ComPtr<IXMLDOMNode> at(node);
  for (std::string_view name : names) {
    if (!at) break;
    at = XmlChild(at.Get(), name);
  }
  return at;
}
