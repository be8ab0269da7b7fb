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

// The operations shared by the document and its nodes, on `node`, the one they are called on.
namespace xml_tree {
HRESULT NodeName(const xmlNode* node, BSTR* name);
HRESULT NodeValue(const xmlNode* node, VARIANT* value);
HRESULT NodeType(const xmlNode* node, DOMNodeType* type);
HRESULT Related(XmlDocumentObject* owner, xmlNode* related, IXMLDOMNode** out);
HRESULT ChildNodes(XmlDocumentObject* owner, const xmlNode* node, IXMLDOMNodeList** out);
HRESULT OwnerDocument(XmlDocumentObject* owner, IXMLDOMDocument** out);
HRESULT InsertBefore(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                     IXMLDOMNode* before, IXMLDOMNode** inserted);
HRESULT ReplaceChild(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                     IXMLDOMNode* old_child, IXMLDOMNode** replaced);
HRESULT RemoveChild(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                    IXMLDOMNode** removed);
HRESULT ElementsByTagName(XmlDocumentObject* owner, xmlNode* root, BSTR name,
                          IXMLDOMNodeList** out);
}  // namespace xml_tree

// IXMLDOMNode for the document and its nodes alike, through IXmlNodeAccess of `Derived`.
template <typename Derived, typename Base>
class XmlNodeMethods : public Base {
 public:
  HRESULT get_nodeName(BSTR* name) override { return xml_tree::NodeName(Node(), name); }
  HRESULT get_nodeValue(VARIANT* value) override { return xml_tree::NodeValue(Node(), value); }
  HRESULT get_nodeType(DOMNodeType* type) override { return xml_tree::NodeType(Node(), type); }
  HRESULT get_parentNode(IXMLDOMNode** parent) override {
    return xml_tree::Related(Owner(), Node()->parent, parent);
  }
  HRESULT get_childNodes(IXMLDOMNodeList** children) override {
    return xml_tree::ChildNodes(Owner(), Node(), children);
  }
  HRESULT get_firstChild(IXMLDOMNode** child) override {
    return xml_tree::Related(Owner(), Node()->children, child);
  }
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override {
    return xml_tree::Related(Owner(), Node()->next, sibling);
  }
  HRESULT get_ownerDocument(IXMLDOMDocument** document) override {
    return xml_tree::OwnerDocument(Owner(), document);
  }
  HRESULT insertBefore(IXMLDOMNode* child, IXMLDOMNode* before, IXMLDOMNode** inserted) override {
    return xml_tree::InsertBefore(Owner(), Node(), child, before, inserted);
  }
  HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** appended) override {
    return xml_tree::InsertBefore(Owner(), Node(), child, nullptr, appended);
  }
  HRESULT replaceChild(IXMLDOMNode* child, IXMLDOMNode* old_child,
                       IXMLDOMNode** replaced) override {
    return xml_tree::ReplaceChild(Owner(), Node(), child, old_child, replaced);
  }
  HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) override {
    return xml_tree::RemoveChild(Owner(), Node(), child, removed);
  }
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) override {
    return xml_tree::ElementsByTagName(Owner(), Node(), name, elements);
  }

 private:
  XmlDocumentObject* Owner() { return static_cast<Derived*>(this)->OwnerObject(); }
  xmlNode* Node() { return static_cast<Derived*>(this)->TreeNode(); }
};

class XmlDocumentObject
    : public XmlNodeMethods<XmlDocumentObject,
                            ComObject<XmlDocumentObject, IXMLDOMDocument,
                                      Also<IXMLDOMDocument, IXMLDOMNode>, IXmlNodeAccess>> {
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

  // The document is no node of a document.
  HRESULT get_ownerDocument(IXMLDOMDocument** document) override;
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
