/*
 * Writes and reads a project's group list as XML on a DOM node or document. WriteProjectGroupsXml
 * picks the container's parent, builds a complete new container outside the tree, collects the
 * parent's existing containers, and only then changes the tree by swapping them for the new one.
 * ReadProjectGroupsXml instead searches every group element below the node at any depth and parses
 * each element's first child as a GUID. Both element names are resource strings; if either is
 * empty, both calls return E_FAIL.
 */
#include "users_groups/project_groups_xml.h"

#include <string>

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"
#include "resources/ids.h"

namespace {

// The element names come from the language library, which gives every language the same ones.
Bstr ElementName(int id) { return BstrFromUtf8(LoadResourceString(id)); }

// Only element nodes match. The name must equal `name` exactly, case included, and a failed name
// read counts as no match.
bool IsElementNamed(IXMLDOMNode* node, const Bstr& name) {
  DOMNodeType type = NODE_INVALID;
  if (FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT) return false;
  Bstr node_name;
  return SUCCEEDED(node->get_nodeName(node_name.Out())) && node_name.View() == name.View();
}

// The node the container goes below. A document takes it below its document element; when
// there is none, or the document element is a container itself, the document is the parent:
// the new container becomes the document element.
HRESULT ContainerParent(IXMLDOMNode* node, const Bstr& container_name,
                        ComPtr<IXMLDOMDocument>* document, ComPtr<IXMLDOMNode>* parent) {
  if (HRESULT hr = node->get_ownerDocument(document->ReleaseAndGetAddressOf()); FAILED(hr)) {
    return hr;
  }
  *parent = node;
  // A node inside a document has an owner document and becomes the parent itself. Only a document
  // node, which has no owner, goes on to the checks below.
  if (*document) return S_OK;
  // A node that has no owner document and is not a document itself makes the write fail with
  // E_FAIL.
  if (FAILED(ComPtr<IXMLDOMNode>(node).As(document))) return E_FAIL;
  ComPtr<IXMLDOMNode> root;
  if (HRESULT hr = (*document)->get_documentElement(root.GetAddressOf()); FAILED(hr)) return hr;
  // For a document whose root is <Other>, the container goes below <Other>. For a root that is
  // already a container, the document is the parent, so that root is replaced.
  if (root && !IsElementNamed(root.Get(), container_name)) *parent = root;
  return S_OK;
}

// Nodes are created by the document but not inserted, so a failure here leaves the tree untouched.
// Group elements follow the order of `groups`, and an empty list gives an empty container.
HRESULT BuildContainer(IXMLDOMDocument* document, const Bstr& container_name,
                       const std::vector<GUID>& groups, ComPtr<IXMLDOMNode>* container) {
  const Bstr group_name = ElementName(IDS_XML_GROUP);
  if (group_name.Length() == 0) return E_FAIL;
  if (HRESULT hr = document->createNode(NODE_ELEMENT, container_name.Get(), nullptr,
                                        container->ReleaseAndGetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  for (const GUID& group : groups) {
    ComPtr<IXMLDOMNode> element;
    ComPtr<IXMLDOMNode> text;
    const Bstr guid_text(FormatGuidWide(group));
    if (HRESULT hr = document->createNode(NODE_ELEMENT, group_name.Get(), nullptr,
                                          element.GetAddressOf());
        FAILED(hr)) {
      return hr;
    }
    if (HRESULT hr = document->createTextNode(guid_text.Get(), text.GetAddressOf()); FAILED(hr)) {
      return hr;
    }
    if (HRESULT hr = element->appendChild(text.Get(), nullptr); FAILED(hr)) return hr;
    if (HRESULT hr = (*container)->appendChild(element.Get(), nullptr); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Looks only at direct children, not deeper ones. A failed sibling step returns its error, with
// the containers found up to that point already pushed.
HRESULT DirectContainers(IXMLDOMNode* parent, const Bstr& container_name,
                         std::vector<ComPtr<IXMLDOMNode>>* containers) {
  ComPtr<IXMLDOMNode> child;
  HRESULT hr = parent->get_firstChild(child.GetAddressOf());
  while (SUCCEEDED(hr) && child) {
    if (IsElementNamed(child.Get(), container_name)) containers->push_back(child);
    ComPtr<IXMLDOMNode> next;
    hr = child->get_nextSibling(next.GetAddressOf());
    child = std::move(next);
  }
  return FAILED(hr) ? hr : S_OK;
}

// Puts `container` where the first old container is and removes the others. Old containers
// are never left beside the new one (a group removed since would come back on loading); when a
// step fails, every earlier step is undone.
HRESULT ReplaceContainers(IXMLDOMNode* parent, IXMLDOMNode* container,
                          const std::vector<ComPtr<IXMLDOMNode>>& olds) {
  // With no old container, the new one is appended as the parent's last child.
  if (olds.empty()) return parent->appendChild(container, nullptr);
  if (HRESULT hr = parent->replaceChild(container, olds[0].Get(), nullptr); FAILED(hr)) {
    return hr;
  }
  struct Removed {
    IXMLDOMNode* node;
    ComPtr<IXMLDOMNode> next;
  };
  std::vector<Removed> removed;
  HRESULT hr = S_OK;
  // From the last one, so that each one's next sibling is still in place when it is put back.
  for (size_t i = olds.size() - 1; i > 0 && SUCCEEDED(hr); --i) {
    // The next sibling is recorded before the removal so insertBefore can put the node back in the
    // same place. A null next means the node was last, and insertBefore then appends it.
    Removed step{olds[i].Get(), nullptr};
    hr = step.node->get_nextSibling(step.next.GetAddressOf());
    if (SUCCEEDED(hr)) hr = parent->removeChild(step.node, nullptr);
    if (SUCCEEDED(hr)) removed.push_back(std::move(step));
  }
  if (SUCCEEDED(hr)) return S_OK;
  // Nodes go back in the reverse of their removal order, so each recorded next sibling is already
  // in the tree again when it is used. The results of these undo steps are not checked, and the
  // first failure's code is returned.
  for (auto step = removed.rbegin(); step != removed.rend(); ++step) {
    parent->insertBefore(step->node, step->next.Get(), nullptr);
  }
  parent->replaceChild(olds[0].Get(), container, nullptr);
  return hr;
}

}  // namespace

// The target must answer IXMLDOMNode; otherwise, or when it is null, the call returns E_FAIL.
HRESULT WriteProjectGroupsXml(IUnknown* target, const std::vector<GUID>& groups) {
  ComPtr<IXMLDOMNode> node;
  if (target == nullptr || FAILED(ComPtr<IUnknown>(target).As(&node))) return E_FAIL;
  const Bstr container_name = ElementName(IDS_XML_PROJECT_GROUPS);
  if (container_name.Length() == 0) return E_FAIL;
  ComPtr<IXMLDOMDocument> document;
  ComPtr<IXMLDOMNode> parent;
  if (HRESULT hr = ContainerParent(node.Get(), container_name, &document, &parent); FAILED(hr)) {
    return hr;
  }
  ComPtr<IXMLDOMNode> container;
  if (HRESULT hr = BuildContainer(document.Get(), container_name, groups, &container);
      FAILED(hr)) {
    return hr;
  }
  std::vector<ComPtr<IXMLDOMNode>> olds;
  // Old containers are looked up only after the new one is built, so a build failure never touches
  // them.
  if (HRESULT hr = DirectContainers(parent.Get(), container_name, &olds); FAILED(hr)) return hr;
  return ReplaceContainers(parent.Get(), container.Get(), olds);
}

HRESULT ReadProjectGroupsXml(IUnknown* target, std::vector<GUID>* groups) {
  if (groups == nullptr) return E_POINTER;
  // Because the list is cleared first, an early failure leaves it holding only the GUIDs parsed
  // before that failure.
  groups->clear();
  ComPtr<IXMLDOMNode> node;
  if (target == nullptr || FAILED(ComPtr<IUnknown>(target).As(&node))) return E_FAIL;
  const Bstr group_name = ElementName(IDS_XML_GROUP);
  if (group_name.Length() == 0) return E_FAIL;
  ComPtr<IXMLDOMNodeList> elements;
  if (HRESULT hr = node->getElementsByTagName(group_name.Get(), elements.GetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  if (!elements) return E_FAIL;
  LONG length = 0;
  if (HRESULT hr = elements->get_length(&length); FAILED(hr)) return hr;
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> element;
    if (HRESULT hr = elements->get_item(i, element.GetAddressOf()); FAILED(hr)) return hr;
    if (!element) return E_FAIL;
    ComPtr<IXMLDOMNode> text;
    // Only the element's first child is read; an element that has none, or whose value is not a
    // string, is skipped.
    if (FAILED(element->get_firstChild(text.GetAddressOf())) || !text) continue;
    Variant value;
    if (FAILED(text->get_nodeValue(value.Get())) || value->vt != VT_BSTR) continue;
    const std::u16string_view guid_text(value->bstrVal, SysStringLen(value->bstrVal));
    if (auto guid = ParseGuid(guid_text)) groups->push_back(*guid);
  }
  // The result counts group elements found, not GUIDs parsed. Two elements with unreadable text
  // give S_OK and an empty list, and LoadXML then adds nothing.
  return length > 0 ? S_OK : S_FALSE;
}
