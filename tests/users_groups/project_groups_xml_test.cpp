/*
 * Exercises the XML form of a project's group list: WriteProjectGroupsXml puts a ProjectGroups
 * container with one Group element per GUID, in braced registry form, below a node, and
 * ReadProjectGroupsXml collects GUIDs from Group elements at or below a node. Read seeds its
 * output with GUID_NULL and the tests compare whole vectors, so every call must replace the
 * vector. RefusingNode forwards to a real DOM node but denies chosen edits, letting a test check
 * that a failed write leaves the XML untouched.
 */
#include "users_groups/project_groups_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "tests/module/extension_language.h"
#include "tests/support/xml_text.h"

namespace {

// Each differs from the others in its first field and last byte, so the three serialized Group
// texts below are distinct.
constexpr GUID kA = {0x0A0A0A0A, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};
constexpr GUID kB = {0x0B0B0B0B, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xBB}};
constexpr GUID kC = {0x0C0C0C0C, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xCC}};

// What Write puts down for kA, kB and kC.
const std::string kGroupA = "<Group>{0A0A0A0A-1111-2222-3344-5566778899AA}</Group>";
const std::string kGroupB = "<Group>{0B0B0B0B-1111-2222-3344-5566778899BB}</Group>";
const std::string kGroupC = "<Group>{0C0C0C0C-1111-2222-3344-5566778899CC}</Group>";

std::string Container(const std::string& groups) {
  return "<ProjectGroups>" + groups + "</ProjectGroups>";
}

std::vector<GUID> Read(IUnknown* node, HRESULT expected = S_OK) {
  // GUID_NULL is a marker: an expected {} shows Read cleared the vector rather than leaving it
  // alone.
  std::vector<GUID> groups{GUID_NULL};
  EXPECT_EQ(ReadProjectGroupsXml(node, &groups), expected);
  return groups;
}

// A node that passes everything to a real one but refuses the changes it is told to refuse.
class RefusingNode : public ComObject<RefusingNode, IXMLDOMNode> {
 public:
  // Every call forwards here, so it must be set before the node is used.
  ComPtr<IXMLDOMNode> inner;
  // Covers every call that adds a child: insertBefore, appendChild and replaceChild.
  bool refuse_append = false;
  bool refuse_remove = false;

  HRESULT get_nodeName(BSTR* name) override { return inner->get_nodeName(name); }
  HRESULT get_nodeValue(VARIANT* value) override { return inner->get_nodeValue(value); }
  HRESULT get_nodeType(DOMNodeType* type) override { return inner->get_nodeType(type); }
  HRESULT get_parentNode(IXMLDOMNode** node) override { return inner->get_parentNode(node); }
  HRESULT get_childNodes(IXMLDOMNodeList** list) override { return inner->get_childNodes(list); }
  HRESULT get_firstChild(IXMLDOMNode** node) override { return inner->get_firstChild(node); }
  HRESULT get_nextSibling(IXMLDOMNode** node) override { return inner->get_nextSibling(node); }
  HRESULT get_ownerDocument(IXMLDOMDocument** document) override {
    return inner->get_ownerDocument(document);
  }
  HRESULT insertBefore(IXMLDOMNode* child, IXMLDOMNode* before, IXMLDOMNode** out) override {
    return refuse_append ? E_ACCESSDENIED : inner->insertBefore(child, before, out);
  }
  HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    return refuse_append ? E_ACCESSDENIED : inner->appendChild(child, out);
  }
  HRESULT replaceChild(IXMLDOMNode* child, IXMLDOMNode* old_child, IXMLDOMNode** out) override {
    return refuse_append ? E_ACCESSDENIED : inner->replaceChild(child, old_child, out);
  }
  HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    return refuse_remove ? E_ACCESSDENIED : inner->removeChild(child, out);
  }
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    return inner->getElementsByTagName(name, list);
  }
};

class ProjectGroupsXml : public ExtensionLanguageTest {};

TEST_F(ProjectGroupsXml, FileRoundTrip) {
  ComPtr<IXMLDOMDocument> document = NewXmlDocument();
  ASSERT_EQ(WriteProjectGroupsXml(document.Get(), {kA, kB}), S_OK);
  std::string bytes;
  ASSERT_EQ(SerializeXmlDocument(document.Get(), &bytes), S_OK);
  // The serialized file is the declaration, the container with both groups in written order, and a
  // closing newline.
  EXPECT_EQ(bytes, kXmlDeclaration + Container(kGroupA + kGroupB) + "\n");

  ComPtr<IXMLDOMDocument> loaded = ParseXmlText(bytes);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Read(loaded.Get()), (std::vector<GUID>{kA, kB}));

  ComPtr<IXMLDOMDocument> empty = NewXmlDocument();
  ASSERT_EQ(WriteProjectGroupsXml(empty.Get(), {}), S_OK);
  EXPECT_EQ(XmlBody(empty.Get()), "<ProjectGroups/>");
  // An empty list still writes the container, and reading it answers S_FALSE with no GUIDs.
  EXPECT_EQ(Read(empty.Get(), S_FALSE), std::vector<GUID>{});
}

TEST_F(ProjectGroupsXml, ThreeSavesLeaveOnlyTheLast) {
  ComPtr<IXMLDOMDocument> document = NewXmlDocument();
  // Each write replaces the container, so only the last list, kC, remains.
  for (const auto& groups : {std::vector<GUID>{kA, kB}, {kB}, {kC}}) {
    ASSERT_EQ(WriteProjectGroupsXml(document.Get(), groups), S_OK);
  }
  EXPECT_EQ(XmlBody(document.Get()), Container(kGroupC));
  EXPECT_EQ(Read(document.Get()), std::vector<GUID>{kC});

  // Below an element: the new container takes the first old one's place, the others go.
  ComPtr<IXMLDOMDocument> project = ParseXmlText(
      "<p><x/>" + Container(kGroupA) + "<y/><ProjectGroups/><q><ProjectGroups/></q></p>");
  ComPtr<IXMLDOMNode> p = XmlChild(project.Get(), "p");
  ASSERT_TRUE(p);
  // The first direct container keeps its place between x and y across all three writes; the second
  // direct one is removed, while the one inside q is not a direct child and stays.
  for (const auto& groups : {std::vector<GUID>{kB}, {kA, kC}, {kC}}) {
    ASSERT_EQ(WriteProjectGroupsXml(p.Get(), groups), S_OK);
  }
  EXPECT_EQ(XmlBody(project.Get()),
            "<p><x/>" + Container(kGroupC) + "<y/><q><ProjectGroups/></q></p>");
}

TEST_F(ProjectGroupsXml, ADocumentTakesTheContainerBelowItsElementNeverACommentOrInstruction) {
  ComPtr<IXMLDOMDocument> rooted = ParseXmlText("<!--c--><?pi x?><root><a/></root>");
  // With a comment and an instruction before the root, the container is appended inside root after
  // a, not at the document level.
  ASSERT_EQ(WriteProjectGroupsXml(rooted.Get(), {kA}), S_OK);
  EXPECT_EQ(XmlBody(rooted.Get()),
            "<!--c-->\n<?pi x?>\n<root><a/>" + Container(kGroupA) + "</root>");
  EXPECT_EQ(Read(rooted.Get()), std::vector<GUID>{kA});

  ComPtr<IXMLDOMDocument> with_comment = ParseXmlText("<!--c--><root/>");
  ComPtr<IXMLDOMNode> comment;
  ASSERT_EQ(with_comment->get_firstChild(comment.GetAddressOf()), S_OK);
  ComPtr<IXMLDOMNode> root = XmlChild(with_comment.Get(), "root");
  // With the root removed only the comment is left, so the container becomes a document child
  // after it.
  ASSERT_EQ(with_comment->removeChild(root.Get(), nullptr), S_OK);
  ASSERT_EQ(WriteProjectGroupsXml(with_comment.Get(), {kA}), S_OK);
  EXPECT_EQ(XmlBody(with_comment.Get()), "<!--c-->\n" + Container(kGroupA));
}

TEST_F(ProjectGroupsXml, ProjectsBelowTheirOwnParentsKeepTheirOwnGroups) {
  ComPtr<IXMLDOMDocument> document = ParseXmlText("<root><a/><b/><other/></root>");
  ComPtr<IXMLDOMNode> root = XmlChild(document.Get(), "root");
  ComPtr<IXMLDOMNode> a = XmlChild(root.Get(), "a");
  ComPtr<IXMLDOMNode> b = XmlChild(root.Get(), "b");
  ComPtr<IXMLDOMNode> other = XmlChild(root.Get(), "other");
  ASSERT_EQ(WriteProjectGroupsXml(a.Get(), {kA}), S_OK);
  ASSERT_EQ(WriteProjectGroupsXml(b.Get(), {kB}), S_OK);
  // Rewriting a replaces only a's container; b's stays as written.
  ASSERT_EQ(WriteProjectGroupsXml(a.Get(), {kA, kC}), S_OK);
  EXPECT_EQ(XmlBody(document.Get()), "<root><a>" + Container(kGroupA + kGroupC) + "</a><b>" +
                                         Container(kGroupB) + "</b><other/></root>");

  // What was written loads from the node, an ancestor or the document; another project's
  // container never joins.
  EXPECT_EQ(Read(a.Get()), (std::vector<GUID>{kA, kC}));
  EXPECT_EQ(Read(b.Get()), std::vector<GUID>{kB});
  EXPECT_EQ(Read(XmlPath(a.Get(), {"ProjectGroups"}).Get()), (std::vector<GUID>{kA, kC}));
  // From a shared ancestor every project's groups are read in document order: a's, then b's.
  EXPECT_EQ(Read(root.Get()), (std::vector<GUID>{kA, kC, kB}));
  EXPECT_EQ(Read(document.Get()), (std::vector<GUID>{kA, kC, kB}));
  // A node with no container below it answers S_FALSE and an empty list.
  EXPECT_EQ(Read(other.Get(), S_FALSE), std::vector<GUID>{});
}

TEST_F(ProjectGroupsXml, ASaveFailingMidwayLeavesTheParentAsItWas) {
  const struct {
    const char* why;
    std::string text;
    bool refuse_append;
    bool refuse_remove;
  } cases[] = {
      {"appending", "<p><x/></p>", true, false},
      {"replacing", "<p><x/>" + Container(kGroupA) + "</p>", true, false},
      {"removing a second container",
       "<p>" + Container(kGroupA) + "<x/>" + Container(kGroupB) + "<y/>" + Container(kGroupC) +
           "</p>",
       false, true},
  };
  for (const auto& c : cases) {
    ComPtr<IXMLDOMDocument> document = ParseXmlText(c.text);
    ASSERT_TRUE(document) << c.why;
    ComPtr<RefusingNode> parent;
    ASSERT_EQ(RefusingNode::CreateObject(&parent), S_OK);
    parent->inner = XmlChild(document.Get(), "p");
    parent->refuse_append = c.refuse_append;
    parent->refuse_remove = c.refuse_remove;
    // Each refused edit must surface as E_ACCESSDENIED and the serialized text must match the
    // input; in the third case only removal is refused, so any change made before it must not
    // remain.
    EXPECT_EQ(WriteProjectGroupsXml(static_cast<IXMLDOMNode*>(parent.Get()), {kB, kC}),
              E_ACCESSDENIED)
        << c.why;
    EXPECT_EQ(XmlBody(document.Get()), c.text) << c.why;
  }
}

TEST_F(ProjectGroupsXml, ReadTakesOnlyGroupTextsInRegistryForm) {
  // Only elements named exactly Group whose whole text is a braced GUID count; hex case does not
  // matter and CDATA text counts, but a leading space, missing braces, empty text or a child
  // element drops the entry.
  ComPtr<IXMLDOMDocument> document = ParseXmlText(
      "<ProjectGroups>"
      "<Group>{0a0a0a0a-1111-2222-3344-5566778899aa}</Group>"
      "<Group> {0B0B0B0B-1111-2222-3344-5566778899BB}</Group>"
      "<Group>0B0B0B0B-1111-2222-3344-5566778899BB</Group>"
      "<Group/>"
      "<Group><x>{0B0B0B0B-1111-2222-3344-5566778899BB}</x></Group>"
      "<group>{0B0B0B0B-1111-2222-3344-5566778899BB}</group>"
      "<Group><![CDATA[{0C0C0C0C-1111-2222-3344-5566778899CC}]]></Group>"
      "<Group>{0A0A0A0A-1111-2222-3344-5566778899AA}</Group>"
      "</ProjectGroups>");
  ASSERT_TRUE(document);
  // The lowercase kA, the CDATA kC and the final kA survive, in document order.
  EXPECT_EQ(Read(document.Get()), (std::vector<GUID>{kA, kC, kA})) << "duplicates are kept";

  // There is no container here, yet finding a Group element is enough for S_OK, even when its text
  // is dropped.
  ComPtr<IXMLDOMDocument> only_bad = ParseXmlText("<r><Group>none</Group></r>");
  EXPECT_EQ(Read(only_bad.Get()), std::vector<GUID>{}) << "an element was found";
}

TEST_F(ProjectGroupsXml, NoXmlNodeIsAFailure) {
  ComPtr<IXMLDOMDocument> document = NewXmlDocument();
  std::vector<GUID> groups{kA};
  // A null node fails with E_FAIL and still clears the output; a null output answers E_POINTER.
  EXPECT_EQ(ReadProjectGroupsXml(nullptr, &groups), E_FAIL);
  EXPECT_EQ(groups, std::vector<GUID>{});
  EXPECT_EQ(ReadProjectGroupsXml(document.Get(), nullptr), E_POINTER);
  EXPECT_EQ(WriteProjectGroupsXml(nullptr, {kA}), E_FAIL);
  EXPECT_EQ(XmlBody(document.Get()), "");
}

}  // namespace
