/*
 * Tests the XML DOM on parsed and built documents. It covers walking nodes, searching by tag name,
 * inserting, moving and removing nodes, refusing bad changes, and nodes that outlive the reference
 * to their document. The helpers below wrap the COM calls and turn their results into strings, so
 * one EXPECT can compare a whole child list. XmlBody serializes a document, so after each change
 * one string comparison checks the entire tree.
 */
#include "platform/xml/xml_dom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/xml_text.h"

namespace {

// Uses EXPECT rather than ASSERT because the helper returns a value. On failure it returns an
// empty pointer, and the caller's next use reports the problem.
ComPtr<IXMLDOMNode> NewElement(IXMLDOMDocument* document, const char16_t* name) {
  ComPtr<IXMLDOMNode> element;
  Bstr text(name);
  // Passes no namespace. A namespace makes createNode return E_NOTIMPL, as the creation table
  // further down checks.
  EXPECT_EQ(document->createNode(NODE_ELEMENT, text.Get(), nullptr, element.GetAddressOf()), S_OK);
  return element;
}

ComPtr<IXMLDOMNode> NewText(IXMLDOMDocument* document, const char16_t* value) {
  ComPtr<IXMLDOMNode> text;
  Bstr data(value);
  EXPECT_EQ(document->createTextNode(data.Get(), text.GetAddressOf()), S_OK);
  return text;
}

// Elements and the document have a VT_NULL value. The "(null)" marker lets such nodes compare as
// text, as in "q=(null)".
std::string ValueOf(IXMLDOMNode* node) {
  Variant value;
  EXPECT_EQ(node->get_nodeValue(value.Get()), S_OK);
  if (value->vt == VT_NULL) return "(null)";
  EXPECT_EQ(value->vt, VT_BSTR);
  return Utf8FromBstr(value->bstrVal);
}

// The names of the list's nodes, with the text of each one's first child.
std::vector<std::string> Listed(IXMLDOMNodeList* list) {
  std::vector<std::string> names;
  // Starting at -1 means a failed get_length runs the loop zero times.
  LONG length = -1;
  EXPECT_EQ(list->get_length(&length), S_OK);
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> node;
    EXPECT_EQ(list->get_item(i, node.GetAddressOf()), S_OK);
    ComPtr<IXMLDOMNode> first;
    // The result is not checked. A node with no children leaves `first` null, so the bare name is
    // listed, as with "#cdata-section".
    node->get_firstChild(first.GetAddressOf());
    names.push_back(XmlNodeName(node.Get()) + (first ? "=" + ValueOf(first.Get()) : ""));
  }
  ComPtr<IXMLDOMNode> past;
  // An index equal to the length is past the end and must give S_FALSE and a null node.
  EXPECT_EQ(list->get_item(length, past.GetAddressOf()), S_FALSE);
  EXPECT_FALSE(past);
  return names;
}

TEST(XmlDom, NavigatesAParsedDocument) {
  ComPtr<IXMLDOMDocument> document =
      ParseXmlText("<!--c--><?pi data?><root><a>t</a><![CDATA[<x>]]></root>");
  ASSERT_TRUE(document);
  ComPtr<IXMLDOMDocument> owner;
  // A document has no owner document: S_FALSE and a null pointer.
  EXPECT_EQ(document->get_ownerDocument(owner.GetAddressOf()), S_FALSE);
  EXPECT_FALSE(owner);
  EXPECT_EQ(XmlNodeName(document.Get()), "#document");

  const struct {
    std::string name;
    DOMNodeType type;
    std::string value;
  } top[] = {{"#comment", NODE_COMMENT, "c"},
             {"pi", NODE_PROCESSING_INSTRUCTION, "data"},
             {"root", NODE_ELEMENT, "(null)"}};
  // Walks the top-level nodes in order through nextSibling, checking the type, name, value and
  // parent of each.
  ComPtr<IXMLDOMNode> node;
  ASSERT_EQ(document->get_firstChild(node.GetAddressOf()), S_OK);
  for (const auto& expected : top) {
    ASSERT_TRUE(node);
    DOMNodeType type = NODE_INVALID;
    EXPECT_EQ(node->get_nodeType(&type), S_OK);
    EXPECT_EQ(type, expected.type);
    EXPECT_EQ(XmlNodeName(node.Get()), expected.name);
    EXPECT_EQ(ValueOf(node.Get()), expected.value);
    ComPtr<IXMLDOMNode> parent;
    EXPECT_EQ(node->get_parentNode(parent.GetAddressOf()), S_OK);
    // Each top-level parent is the document itself, compared as an IXMLDOMNode.
    EXPECT_EQ(parent.Get(), static_cast<IXMLDOMNode*>(document.Get()));
    ComPtr<IXMLDOMNode> next;
    // The last sibling leaves `next` null, which ends the walk and is checked after the loop.
    node->get_nextSibling(next.GetAddressOf());
    node = std::move(next);
  }
  EXPECT_FALSE(node) << "nothing after the document element";

  ComPtr<IXMLDOMNode> root;
  ASSERT_EQ(document->get_documentElement(root.GetAddressOf()), S_OK);
  ComPtr<IXMLDOMNodeList> children;
  ASSERT_EQ(root->get_childNodes(children.GetAddressOf()), S_OK);
  // The CDATA section is listed by its fixed name and has no child.
  EXPECT_EQ(Listed(children.Get()), (std::vector<std::string>{"a=t", "#cdata-section"}));
  ComPtr<IXMLDOMNode> a = XmlChild(root.Get(), "a");
  ComPtr<IXMLDOMNode> again = XmlChild(root.Get(), "a");
  EXPECT_EQ(a.Get(), again.Get()) << "one object per node";
  ComPtr<IXMLDOMDocument> a_owner;
  ASSERT_EQ(a->get_ownerDocument(a_owner.GetAddressOf()), S_OK);
  // A node reached through navigation reports the parsed document as its owner.
  EXPECT_EQ(a_owner.Get(), document.Get());
}

TEST(XmlDom, ElementsByTagNameSearchBelowTheNodeInDocumentOrder) {
  ComPtr<IXMLDOMDocument> document =
      ParseXmlText("<g>0<p><g>1<g>2</g></g><q><g>3</g></q></p><g>4</g></g>");
  ASSERT_TRUE(document);
  auto search = [](IXMLDOMNode* node, const char16_t* name) {
    ComPtr<IXMLDOMNodeList> list;
    Bstr text(name);
    EXPECT_EQ(node->getElementsByTagName(text.Get(), list.GetAddressOf()), S_OK);
    return Listed(list.Get());
  };
  using Names = std::vector<std::string>;
  // Searching from the document finds all five g elements in document order, including the
  // outermost one.
  EXPECT_EQ(search(document.Get(), u"g"), (Names{"g=0", "g=1", "g=2", "g=3", "g=4"}));
  ComPtr<IXMLDOMNode> p = XmlPath(document.Get(), {"g", "p"});
  ASSERT_TRUE(p);
  // Searching from p finds only its descendants: g=1, the nested g=2 and g=3 inside q. g=4 is p's
  // sibling and is not found.
  EXPECT_EQ(search(p.Get(), u"g"), (Names{"g=1", "g=2", "g=3"}));
  // "*" matches every element. q's first child is an element, whose null value gives "q=(null)".
  EXPECT_EQ(search(p.Get(), u"*"), (Names{"g=1", "g=2", "q=(null)", "g=3"}));
  EXPECT_EQ(search(XmlPath(p.Get(), {"q", "g"}).Get(), u"g"), Names{}) << "not the node itself";
  EXPECT_EQ(search(p.Get(), u"G"), Names{}) << "names are case-sensitive";
}

TEST(XmlDom, BuildsAndRearrangesATree) {
  ComPtr<IXMLDOMDocument> document = NewXmlDocument();
  ASSERT_TRUE(document);
  ComPtr<IXMLDOMNode> root = NewElement(document.Get(), u"root");
  ComPtr<IXMLDOMNode> a = NewElement(document.Get(), u"a");
  ComPtr<IXMLDOMNode> b = NewElement(document.Get(), u"b");
  ComPtr<IXMLDOMNode> c = NewElement(document.Get(), u"c");
  ComPtr<IXMLDOMNode> parent;
  // A new element has no parent until it is inserted.
  EXPECT_EQ(root->get_parentNode(parent.GetAddressOf()), S_FALSE) << "outside the tree";
  EXPECT_EQ(XmlBody(document.Get()), "");

  ComPtr<IXMLDOMNode> appended;
  // appendChild returns the node it appended.
  ASSERT_EQ(document->appendChild(root.Get(), appended.GetAddressOf()), S_OK);
  EXPECT_EQ(appended.Get(), root.Get());
  ASSERT_EQ(root->appendChild(a.Get(), nullptr), S_OK);
  ASSERT_EQ(root->appendChild(c.Get(), nullptr), S_OK);
  // Inserting b before c gives the order a, b, c.
  ASSERT_EQ(root->insertBefore(b.Get(), c.Get(), nullptr), S_OK);
  // Adjacent text nodes stay two nodes: an object may refer to either.
  ComPtr<IXMLDOMNode> x = NewText(document.Get(), u"x<&");
  ComPtr<IXMLDOMNode> y = NewText(document.Get(), u"y");
  ASSERT_EQ(a->appendChild(x.Get(), nullptr), S_OK);
  ASSERT_EQ(a->appendChild(y.Get(), nullptr), S_OK);
  // The serializer escapes < and & in text and writes childless elements as <x/>.
  EXPECT_EQ(XmlBody(document.Get()), "<root><a>x&lt;&amp;y</a><b/><c/></root>");
  EXPECT_EQ(ValueOf(y.Get()), "y");

  // c is already in root, so inserting it before a moves it rather than copying it.
  ASSERT_EQ(root->insertBefore(c.Get(), a.Get(), nullptr), S_OK) << "moves";
  EXPECT_EQ(XmlBody(document.Get()), "<root><c/><a>x&lt;&amp;y</a><b/></root>");
  ComPtr<IXMLDOMNode> replaced;
  // b leaves its own place to take c's place. The old child c is returned and detached.
  ASSERT_EQ(root->replaceChild(b.Get(), c.Get(), replaced.GetAddressOf()), S_OK);
  EXPECT_EQ(replaced.Get(), c.Get());
  EXPECT_EQ(XmlBody(document.Get()), "<root><b/><a>x&lt;&amp;y</a></root>");
  ASSERT_EQ(a->removeChild(x.Get(), nullptr), S_OK);
  ASSERT_EQ(c->appendChild(x.Get(), nullptr), S_OK) << "a removed node can be put back";
  // c, now detached and holding x, goes back at the end of root.
  ASSERT_EQ(root->appendChild(c.Get(), nullptr), S_OK);
  EXPECT_EQ(XmlBody(document.Get()), "<root><b/><a>y</a><c>x&lt;&amp;</c></root>");

  ComPtr<IXMLDOMNode> removed;
  ASSERT_EQ(document->removeChild(root.Get(), removed.GetAddressOf()), S_OK);
  EXPECT_EQ(XmlBody(document.Get()), "");
  // b is still inside the detached root. Appending it to the document moves it out and makes it
  // the document element.
  ASSERT_EQ(document->appendChild(b.Get(), nullptr), S_OK) << "a new document element";
  EXPECT_EQ(XmlBody(document.Get()), "<b/>");
}

TEST(XmlDom, RefusedChangesLeaveTheTreeAsItWas) {
  ComPtr<IXMLDOMDocument> document = ParseXmlText("<!--c--><root><a>t</a><b/></root>");
  ComPtr<IXMLDOMDocument> other = NewXmlDocument();
  ASSERT_TRUE(document && other);
  ComPtr<IXMLDOMNode> root = XmlChild(document.Get(), "root");
  ComPtr<IXMLDOMNode> a = XmlChild(root.Get(), "a");
  ComPtr<IXMLDOMNode> b = XmlChild(root.Get(), "b");
  ComPtr<IXMLDOMNode> text;
  ASSERT_EQ(a->get_firstChild(text.GetAddressOf()), S_OK);
  ComPtr<IXMLDOMNode> comment;
  ASSERT_EQ(document->get_firstChild(comment.GetAddressOf()), S_OK);
  // `loose` belongs to the document but sits outside the tree, and `foreign` belongs to another
  // document.
  ComPtr<IXMLDOMNode> loose = NewElement(document.Get(), u"loose");
  ComPtr<IXMLDOMNode> foreign = NewElement(other.Get(), u"foreign");
  IXMLDOMNode* doc_node = document.Get();

  const struct {
    const char* why;
    // The captureless lambdas defined by the macros convert to this pointer type. Each lambda
    // ignores the arguments its call does not use.
    HRESULT (*change)(IXMLDOMNode*, IXMLDOMNode*, IXMLDOMNode*);
    IXMLDOMNode* parent;
    IXMLDOMNode* child;
    IXMLDOMNode* other;
    HRESULT expected;
  } cases[] = {
#define APPEND [](IXMLDOMNode* p, IXMLDOMNode* c, IXMLDOMNode*) { return p->appendChild(c, nullptr); }
#define INSERT [](IXMLDOMNode* p, IXMLDOMNode* c, IXMLDOMNode* o) { return p->insertBefore(c, o, nullptr); }
#define REPLACE [](IXMLDOMNode* p, IXMLDOMNode* c, IXMLDOMNode* o) { return p->replaceChild(c, o, nullptr); }
#define REMOVE [](IXMLDOMNode* p, IXMLDOMNode* c, IXMLDOMNode*) { return p->removeChild(c, nullptr); }
      {"below itself", APPEND, a.Get(), a.Get(), nullptr, E_FAIL},
      {"an ancestor below its descendant", APPEND, a.Get(), root.Get(), nullptr, E_FAIL},
      {"below a text", APPEND, text.Get(), loose.Get(), nullptr, E_FAIL},
      {"below a comment", APPEND, comment.Get(), loose.Get(), nullptr, E_FAIL},
      {"a second document element", APPEND, doc_node, loose.Get(), nullptr, E_FAIL},
      {"a second one in place of a comment", REPLACE, doc_node, loose.Get(), comment.Get(), E_FAIL},
      {"text below the document", APPEND, doc_node, text.Get(), nullptr, E_FAIL},
      {"a document below an element", APPEND, b.Get(), doc_node, nullptr, E_INVALIDARG},
      {"another document's node", APPEND, b.Get(), foreign.Get(), nullptr, E_INVALIDARG},
      {"no node", APPEND, b.Get(), nullptr, nullptr, E_INVALIDARG},
      {"before a node of another parent", INSERT, root.Get(), loose.Get(), text.Get(), E_INVALIDARG},
      {"in place of another parent's node", REPLACE, root.Get(), loose.Get(), text.Get(), E_INVALIDARG},
      {"removing another parent's node", REMOVE, root.Get(), text.Get(), nullptr, E_INVALIDARG},
      {"removing a loose node", REMOVE, root.Get(), loose.Get(), nullptr, E_INVALIDARG},
#undef APPEND
#undef INSERT
#undef REPLACE
#undef REMOVE
  };
  // The tree is serialized once. After each refused change it must match exactly, so a change that
  // was partly applied is caught.
  const std::string before = XmlBody(document.Get());
  for (const auto& c : cases) {
    EXPECT_EQ(c.change(c.parent, c.child, c.other), c.expected) << c.why;
    EXPECT_EQ(XmlBody(document.Get()), before) << c.why;
  }

  // ReleaseAndGetAddressOf empties `created` before each call, so the check below shows that the
  // failed call left it null.
  ComPtr<IXMLDOMNode> created;
  const struct {
    DOMNodeType type;
    const char16_t* name;
    const char16_t* namespace_uri;
    HRESULT expected;
  } creations[] = {
      {NODE_ELEMENT, u"", nullptr, E_INVALIDARG},
      {NODE_ELEMENT, u"p:a", nullptr, E_INVALIDARG},
      {NODE_ELEMENT, u"1a", nullptr, E_INVALIDARG},
      {NODE_ELEMENT, u"a", u"urn:x", E_NOTIMPL},
      {NODE_COMMENT, u"a", nullptr, E_NOTIMPL},
  };
  for (const auto& c : creations) {
    Bstr name(c.name);
    // A missing namespace is passed as empty text.
    Bstr namespace_uri(c.namespace_uri ? c.namespace_uri : u"");
    EXPECT_EQ(document->createNode(c.type, name.Get(), namespace_uri.Get(),
                                   created.ReleaseAndGetAddressOf()),
              c.expected);
    EXPECT_FALSE(created);
  }
}

TEST(XmlDom, NodesOutliveTheReferencesToTheirDocument) {
  // `removed` holds a detached subtree and `kept` holds a node still in the tree. Both outlive the
  // document pointer, root and a, which are released when the block ends.
  ComPtr<IXMLDOMNode> removed;
  ComPtr<IXMLDOMNode> kept;
  {
    ComPtr<IXMLDOMDocument> document = ParseXmlText("<root><a>t</a><b/></root>");
    ASSERT_TRUE(document);
    ComPtr<IXMLDOMNode> root = XmlChild(document.Get(), "root");
    ComPtr<IXMLDOMNode> a = XmlChild(root.Get(), "a");
    ASSERT_EQ(root->removeChild(a.Get(), removed.GetAddressOf()), S_OK);
    kept = XmlChild(root.Get(), "b");
  }
  ComPtr<IXMLDOMNode> text;
  // The detached subtree still holds its text child.
  ASSERT_EQ(removed->get_firstChild(text.GetAddressOf()), S_OK);
  EXPECT_EQ(ValueOf(text.Get()), "t");
  ASSERT_EQ(kept->appendChild(removed.Get(), nullptr), S_OK);
  ComPtr<IXMLDOMDocument> document;
  // `kept` still reaches its document, and the tree is whole, with a now under b.
  ASSERT_EQ(kept->get_ownerDocument(document.GetAddressOf()), S_OK);
  EXPECT_EQ(XmlBody(document.Get()), "<root><b><a>t</a></b></root>");
}

}  // namespace
