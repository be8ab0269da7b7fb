// The node interfaces of an XML document (platform/xml/xml_document.h makes one): a small DOM
// with the names callers know from other DOMs. Every node keeps its document alive; a node
// removed from the tree stays valid while it is referenced.
#pragma once

#include "platform/automation/variant.h"
#include "platform/com/unknown.h"

enum DOMNodeType : int32_t {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

struct IXMLDOMDocument;
struct IXMLDOMNodeList;

// Getters of an absent node answer S_FALSE and null. Tree changes answer E_INVALIDARG for a
// node of another document or one that is not this module's, and E_FAIL for a change the tree
// cannot take (a node below itself, text or a second element directly below the document).
struct IXMLDOMNode : IUnknown {
  GATRIX_IID(0x7effbe69, 0x8665, 0x450a, 0x9b, 0x4d, 0x30, 0x42, 0xbe, 0x81, 0x38, 0x73);
  // "#text", "#comment", "#cdata-section", "#document", or the element's qualified name or the
  // instruction's target.
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  // A text of text, CDATA, comment and instruction nodes; VT_NULL for the others.
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
  virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  // S_FALSE and null for the document itself.
  virtual HRESULT get_ownerDocument(IXMLDOMDocument** document) = 0;
  // A child already in the tree moves. `before` null appends.
  virtual HRESULT insertBefore(IXMLDOMNode* child, IXMLDOMNode* before,
                               IXMLDOMNode** inserted) = 0;
  virtual HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** appended) = 0;
  virtual HRESULT replaceChild(IXMLDOMNode* child, IXMLDOMNode* old_child,
                               IXMLDOMNode** replaced) = 0;
  virtual HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) = 0;
  // The elements below this node named `name` ("*": all), in document order; a snapshot.
  virtual HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) = 0;
};

struct IXMLDOMNodeList : IUnknown {
  GATRIX_IID(0xd0408f32, 0xd1ff, 0x46c5, 0x9f, 0x8a, 0x40, 0x7e, 0x4f, 0x2d, 0x1c, 0xbe);
  virtual HRESULT get_length(LONG* length) = 0;
  // S_FALSE and null past the end.
  virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
};

struct IXMLDOMDocument : IXMLDOMNode {
  GATRIX_IID(0x43aaa5b4, 0x2d40, 0x4b13, 0x9c, 0xdf, 0xb8, 0x22, 0x36, 0xba, 0x81, 0xe3);
  virtual HRESULT get_documentElement(IXMLDOMNode** element) = 0;
  // A node of this document outside its tree. Only elements and text without a namespace.
  virtual HRESULT createNode(DOMNodeType type, BSTR name, BSTR namespace_uri,
                             IXMLDOMNode** node) = 0;
  virtual HRESULT createTextNode(BSTR text, IXMLDOMNode** node) = 0;
};
