// The COM objects behind platform/xml/xml_dom.h over a libxml2 tree. The document object owns
// the libxml2 document and every node taken out of its tree; a node object holds the document
// object, so no libxml2 node is freed while any object can still reach it. Nodes are freed only
// with their document: until then a removed node may be put back.
#pragma once

#include <libxml/tree.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/xml/xml_dom.h"

class XmlDocumentObject;

// How the tree finds the libxml2 node behind an interface pointer, and tells its own nodes from
// a caller's stand-ins.
struct IXmlNodeAccess : IUnknown {
  GATRIX_IID(0xcca37fd2, 0x3e3d, 0x485c, 0xb4, 0x72, 0xac, 0x2d, 0xb4, 0xa2, 0xce, 0x9d);
  virtual XmlDocumentObject* OwnerObject() = 0;
  virtual xmlNode* TreeNode() = 0;
};

class XmlDocumentObject
    : public ComObject<XmlDocumentObject, IXMLDOMDocument, Also<IXMLDOMDocument, IXMLDOMNode>,
                       IXmlNodeAccess> {
 public:
  // Takes `doc` over; it is freed even when this fails.
  static HRESULT Adopt(xmlDoc* doc, IUnknown** document);
  void FinalRelease();

  // The object for `node` of this document: the document itself or its node objects, one per
  // node while referenced.
  HRESULT Wrap(xmlNode* node, IXMLDOMNode** out);
  void Forget(xmlNode* node) { wrappers_.erase(node); }

  xmlDoc* doc() const { return doc_; }
  xmlNode* AsNode() const { return reinterpret_cast<xmlNode*>(doc_); }
  // Roots of subtrees outside the tree, which the document frees.
  void AddLoose(xmlNode* node) { loose_.insert(node); }
  void RemoveLoose(xmlNode* node) { loose_.erase(node); }

  // IXMLDOMNode
  HRESULT get_nodeName(BSTR* name) override;
  HRESULT get_nodeValue(VARIANT* value) override;
  HRESULT get_nodeType(DOMNodeType* type) override;
  HRESULT get_parentNode(IXMLDOMNode** parent) override;
  HRESULT get_childNodes(IXMLDOMNodeList** children) override;
  HRESULT get_firstChild(IXMLDOMNode** child) override;
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override;
  HRESULT get_ownerDocument(IXMLDOMDocument** document) override;
  HRESULT insertBefore(IXMLDOMNode* child, IXMLDOMNode* before, IXMLDOMNode** inserted) override;
  HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** appended) override;
  HRESULT replaceChild(IXMLDOMNode* child, IXMLDOMNode* old_child,
                       IXMLDOMNode** replaced) override;
  HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) override;
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) override;
  // IXMLDOMDocument
  HRESULT get_documentElement(IXMLDOMNode** element) override;
  HRESULT createNode(DOMNodeType type, BSTR name, BSTR namespace_uri,
                     IXMLDOMNode** node) override;
  HRESULT createTextNode(BSTR text, IXMLDOMNode** node) override;
  // IXmlNodeAccess
  XmlDocumentObject* OwnerObject() override { return this; }
  xmlNode* TreeNode() override { return AsNode(); }

 private:
  xmlDoc* doc_ = nullptr;
  std::unordered_set<xmlNode*> loose_;
  std::unordered_map<xmlNode*, class XmlNodeObject*> wrappers_;
};
