/*
 * Backs the DOM interfaces with a libxml2 tree owned by XmlDocumentObject. Wrap looks a node up in
 * wrappers_ before making a new XmlNodeObject, so a node met again comes back as the same object
 * while that object lives. Every wrapper and node list holds a reference to the document, so the
 * document outlives them. Nodes outside the tree, whether created, removed or replaced, sit in the
 * document's loose set and are freed in its final release. Edits relink the libxml2 pointers
 * directly, once CheckPlacement has approved them.
 */
#include "platform/xml/xml_tree.h"

#include <string>
#include <utility>

#include "platform/automation/utf.h"

namespace {

// The pointer borrows the string's buffer, so the string must outlive libxml2's use of it.
const xmlChar* XmlText(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}
std::string_view TextOf(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

HRESULT OutText(std::string_view text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = BstrFromUtf8(text).Detach();
  // A null BSTR counts as out of memory only when there was text to copy; for empty text a null
  // result is accepted.
  return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
}

std::string QualifiedName(const xmlNode* node) {
  std::string name(TextOf(node->name));
  // A namespaced element keeps its prefix: name item with prefix a gives a:item, while a default
  // namespace, having no prefix, adds nothing.
  if (node->ns && node->ns->prefix) name = std::string(TextOf(node->ns->prefix)) + ":" + name;
  return name;
}

DOMNodeType TypeOf(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    // Attributes, document types, entities and other libxml2 kinds all land here, and
    // CheckPlacement refuses to place any of them.
    default: return NODE_INVALID;
  }
}

// Every node of the tree is linked through the fields that xmlDoc shares with xmlNode.
bool IsAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) {
  // Climbs from node through each parent, comparing at every step, so a node counts as its own
  // ancestor.
  for (; node != nullptr; node = node->parent) {
    if (node == candidate) return true;
  }
  return false;
}

// The linking is done here rather than by libxml2's helpers, which merge adjacent text nodes
// and free the one merged away: an object may still refer to it.
void Unlink(xmlNode* node) {
  xmlNode* parent = node->parent;
  if (parent == nullptr) return;
  if (node->prev) node->prev->next = node->next;
  else parent->children = node->next;
  if (node->next) node->next->prev = node->prev;
  else parent->last = node->prev;
  node->parent = node->prev = node->next = nullptr;
}

// Expects node to be unlinked and before to be null or a child of parent; null puts node after
// parent's last child.
void LinkBefore(xmlNode* parent, xmlNode* node, xmlNode* before) {
  node->parent = parent;
  node->next = before;
  node->prev = before ? before->prev : parent->last;
  if (node->prev) node->prev->next = node;
  else parent->children = node;
  if (before) before->prev = node;
  else parent->last = node;
}

// A fixed snapshot taken when the list is made: later tree edits change neither its length nor its
// items.
class XmlNodeListObject : public ComObject<XmlNodeListObject, IXMLDOMNodeList> {
 public:
  static HRESULT Make(XmlDocumentObject* owner, std::vector<xmlNode*> nodes,
                      IXMLDOMNodeList** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    ComPtr<XmlNodeListObject> list;
    if (HRESULT hr = CreateObject(&list); FAILED(hr)) return hr;
    // The reference to the document keeps its libxml2 tree from being freed while the list exists.
    list->owner_ = owner;
    list->nodes_ = std::move(nodes);
    *out = list.Detach();
    return S_OK;
  }

  HRESULT get_length(LONG* length) override {
    if (length == nullptr) return E_POINTER;
    *length = static_cast<LONG>(nodes_.size());
    return S_OK;
  }
  HRESULT get_item(LONG index, IXMLDOMNode** node) override {
    if (node == nullptr) return E_POINTER;
    *node = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size()) return S_FALSE;
    return owner_->Wrap(nodes_[static_cast<size_t>(index)], node);
  }

 private:
  ComPtr<XmlDocumentObject> owner_;
  std::vector<xmlNode*> nodes_;
};

// The libxml2 node behind `node` when it is one of `owner`'s; null otherwise.
xmlNode* OwnNode(XmlDocumentObject* owner, IXMLDOMNode* node) {
  if (node == nullptr) return nullptr;
  ComPtr<IXmlNodeAccess> access;
  // An IXMLDOMNode from another implementation lacks IXmlNodeAccess, so it is treated as foreign.
  if (FAILED(ComPtr<IXMLDOMNode>(node).As(&access))) return nullptr;
  return access->OwnerObject() == owner ? access->TreeNode() : nullptr;
}

// Whether `child` may go below `parent` in place of `replacing` (null: in addition).
HRESULT CheckPlacement(XmlDocumentObject* owner, xmlNode* parent, xmlNode* child,
                       xmlNode* replacing) {
  if (child->type == XML_DOCUMENT_NODE || TypeOf(child) == NODE_INVALID) return E_INVALIDARG;
  if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE) return E_FAIL;
  // Refuses a cycle: moving element a below one of its own children finds a among that child's
  // ancestors.
  if (IsAncestorOrSelf(child, parent)) return E_FAIL;
  if (parent != owner->AsNode()) return S_OK;
  if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) return E_FAIL;
  if (child->type != XML_ELEMENT_NODE) return S_OK;
  // The document keeps a single element: with root a in place, inserting b fails, while replacing
  // a with b, or moving a itself, passes.
  for (xmlNode* present = parent->children; present != nullptr; present = present->next) {
    if (present->type == XML_ELEMENT_NODE && present != child && present != replacing) {
      return E_FAIL;
    }
  }
  return S_OK;
}

// Takes `node` out of wherever it is: its parent, or the loose subtrees.
void Detach(XmlDocumentObject* owner, xmlNode* node) {
  // A node without a parent is one of the loose subtrees, so it leaves that set instead.
  if (node->parent) Unlink(node);
  else owner->RemoveLoose(node);
}

HRESULT OutNode(IXMLDOMNode* node, IXMLDOMNode** out) {
  if (out == nullptr) return S_OK;
  *out = node;
  node->AddRef();
  return S_OK;
}

}  // namespace

namespace xml_tree {

HRESULT NodeName(const xmlNode* node, BSTR* name) {
  switch (node->type) {
    case XML_ELEMENT_NODE: return OutText(QualifiedName(node), name);
    case XML_PI_NODE: return OutText(TextOf(node->name), name);
    case XML_TEXT_NODE: return OutText("#text", name);
    case XML_CDATA_SECTION_NODE: return OutText("#cdata-section", name);
    case XML_COMMENT_NODE: return OutText("#comment", name);
    case XML_DOCUMENT_NODE: return OutText("#document", name);
    default: return OutText("", name);
  }
}

HRESULT NodeValue(const xmlNode* node, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      BSTR text = nullptr;
      if (HRESULT hr = OutText(TextOf(node->content), &text); FAILED(hr)) return hr;
      value->vt = VT_BSTR;
      value->bstrVal = text;
      return S_OK;
    }
    default:
      value->vt = VT_NULL;
      return S_OK;
  }
}

HRESULT NodeType(const xmlNode* node, DOMNodeType* type) {
  if (type == nullptr) return E_POINTER;
  *type = TypeOf(node);
  return S_OK;
}

HRESULT Related(XmlDocumentObject* owner, xmlNode* related, IXMLDOMNode** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (related == nullptr) return S_FALSE;
  return owner->Wrap(related, out);
}

HRESULT ChildNodes(XmlDocumentObject* owner, const xmlNode* node, IXMLDOMNodeList** out) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    children.push_back(child);
  }
  return XmlNodeListObject::Make(owner, std::move(children), out);
}

HRESULT OwnerDocument(XmlDocumentObject* owner, IXMLDOMDocument** out) {
  if (out == nullptr) return E_POINTER;
  *out = owner;
  owner->AddRef();
  return S_OK;
}

HRESULT InsertBefore(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                     IXMLDOMNode* before, IXMLDOMNode** inserted) {
  if (inserted) *inserted = nullptr;
  xmlNode* node = OwnNode(owner, child);
  if (node == nullptr) return E_INVALIDARG;
  xmlNode* next = nullptr;
  if (before != nullptr) {
    next = OwnNode(owner, before);
    if (next == nullptr || next->parent != parent) return E_INVALIDARG;
  }
  // Checked before anything moves, so a refused insert leaves both the tree and the loose set
  // unchanged.
  if (HRESULT hr = CheckPlacement(owner, parent, node, nullptr); FAILED(hr)) return hr;
  // Inserting a node before itself leaves it in place; unlinking it first would make LinkBefore
  // link it next to itself.
  if (node != next) {
    Detach(owner, node);
    LinkBefore(parent, node, next);
  }
  return OutNode(child, inserted);
}

HRESULT ReplaceChild(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                     IXMLDOMNode* old_child, IXMLDOMNode** replaced) {
  if (replaced) *replaced = nullptr;
  xmlNode* node = OwnNode(owner, child);
  xmlNode* old_node = OwnNode(owner, old_child);
  if (node == nullptr || old_node == nullptr || old_node->parent != parent) return E_INVALIDARG;
  // old_node is passed so that replacing the document element with another element is allowed.
  if (HRESULT hr = CheckPlacement(owner, parent, node, old_node); FAILED(hr)) return hr;
  if (node != old_node) {
    Detach(owner, node);
    // The new node takes the old one's place by being linked before it; only then is the old node
    // cut out and kept loose.
    LinkBefore(parent, node, old_node);
    Unlink(old_node);
    owner->AddLoose(old_node);
  }
  return OutNode(old_child, replaced);
}

HRESULT RemoveChild(XmlDocumentObject* owner, xmlNode* parent, IXMLDOMNode* child,
                    IXMLDOMNode** removed) {
  if (removed) *removed = nullptr;
  xmlNode* node = OwnNode(owner, child);
  if (node == nullptr || node->parent != parent) return E_INVALIDARG;
  Unlink(node);
  // Kept loose rather than freed, so the removed node and its wrapper stay usable and can be
  // inserted again.
  owner->AddLoose(node);
  return OutNode(child, removed);
}

// Walks the subtree without recursion: a tree built through the interfaces has no depth limit.
HRESULT ElementsByTagName(XmlDocumentObject* owner, xmlNode* root, BSTR name,
                          IXMLDOMNodeList** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const std::string wanted = Utf8FromBstr(name);
  const bool all = wanted == "*";
  std::vector<xmlNode*> found;
  xmlNode* node = root->children;
  while (node != nullptr) {
    if (node->type == XML_ELEMENT_NODE && (all || QualifiedName(node) == wanted)) {
      found.push_back(node);
    }
    // Descending into a child before moving to a sibling gives document order; only elements are
    // entered.
    if (node->children != nullptr && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node != root && node->next == nullptr) node = node->parent;
    // For r holding a (with b below it) and c, the walk visits a and b, climbs to a, steps to c,
    // then climbs to r and ends.
    node = node == root ? nullptr : node->next;
  }
  return XmlNodeListObject::Make(owner, std::move(found), out);
}

}  // namespace xml_tree

class XmlNodeObject
    : public XmlNodeMethods<XmlNodeObject,
                            ComObject<XmlNodeObject, IXMLDOMNode, IXmlNodeAccess>> {
 public:
  void Attach(XmlDocumentObject* owner, xmlNode* node) {
    owner_ = owner;
    node_ = node;
  }
  // Wrap registered this object in the owner's wrappers_ under node_, and the owner is told of
  // that node here, at the wrapper's final release.
  void FinalRelease() {
    if (owner_) owner_->Forget(node_);
  }

  XmlDocumentObject* OwnerObject() override { return owner_.Get(); }
  xmlNode* TreeNode() override { return node_; }

 private:
  ComPtr<XmlDocumentObject> owner_;
  xmlNode* node_ = nullptr;
};

HRESULT XmlDocumentObject::Adopt(xmlDoc* doc, IUnknown** document) {
  // Adopt owns doc from the moment of the call, so every early return frees it.
  if (document == nullptr) {
    xmlFreeDoc(doc);
    return E_POINTER;
  }
  *document = nullptr;
  ComPtr<XmlDocumentObject> object;
  if (HRESULT hr = CreateObject(&object); FAILED(hr)) {
    xmlFreeDoc(doc);
    return hr;
  }
  object->doc_ = doc;
  *document = static_cast<IXMLDOMDocument*>(object.Detach());
  return S_OK;
}

void XmlDocumentObject::FinalRelease() {
  // Loose nodes may hold names from the document's dictionary: free them first.
  for (xmlNode* node : loose_) xmlFreeNode(node);
  loose_.clear();
  if (doc_) xmlFreeDoc(doc_);
  doc_ = nullptr;
}

HRESULT XmlDocumentObject::Wrap(xmlNode* node, IXMLDOMNode** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The document node is answered by the document object itself and never gets a separate wrapper.
  if (node == AsNode()) {
    *out = static_cast<IXMLDOMDocument*>(this);
    AddRef();
    return S_OK;
  }
  // Reusing the live wrapper hands back the same interface pointer for the same node, so pointers
  // can be compared for identity.
  if (auto found = wrappers_.find(node); found != wrappers_.end()) {
    *out = found->second;
    (*out)->AddRef();
    return S_OK;
  }
  ComPtr<XmlNodeObject> object;
  if (HRESULT hr = XmlNodeObject::CreateObject(&object); FAILED(hr)) return hr;
  wrappers_.emplace(node, object.Get());
  object->Attach(this, node);
  *out = static_cast<IXMLDOMNode*>(object.Detach());
  return S_OK;
}

HRESULT XmlDocumentObject::get_ownerDocument(IXMLDOMDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  return S_FALSE;
}
HRESULT XmlDocumentObject::get_documentElement(IXMLDOMNode** element) {
  return xml_tree::Related(this, xmlDocGetRootElement(doc_), element);
}

HRESULT XmlDocumentObject::createNode(DOMNodeType type, BSTR name, BSTR namespace_uri,
                                      IXMLDOMNode** node) {
  if (node == nullptr) return E_POINTER;
  *node = nullptr;
  // Any namespace is refused as not implemented; a null BSTR has length zero and passes.
  if (SysStringLen(namespace_uri) != 0) return E_NOTIMPL;
  if (type == NODE_TEXT) return createTextNode(nullptr, node);
  if (type != NODE_ELEMENT) return E_NOTIMPL;
  // Without a namespace a prefix could not be written back as one.
  const std::string text = Utf8FromBstr(name);
  // A name must be a non-empty NCName: item passes, while x:item (with its colon) and 1item are
  // refused.
  if (text.empty() || xmlValidateNCName(XmlText(text), 0) != 0) return E_INVALIDARG;
  // The element belongs to the document but is linked nowhere until it is inserted; until then the
  // loose set owns it.
  xmlNode* element = xmlNewDocNode(doc_, nullptr, XmlText(text), nullptr);
  if (element == nullptr) return E_OUTOFMEMORY;
  AddLoose(element);
  return Wrap(element, node);
}

HRESULT XmlDocumentObject::createTextNode(BSTR text, IXMLDOMNode** node) {
  if (node == nullptr) return E_POINTER;
  *node = nullptr;
  xmlNode* created = xmlNewDocText(doc_, XmlText(Utf8FromBstr(text)));
  if (created == nullptr) return E_OUTOFMEMORY;
  AddLoose(created);
  return Wrap(created, node);
}
