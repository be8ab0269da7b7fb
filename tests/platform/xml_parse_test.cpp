/*
 * Checks that ParseXmlDocument refuses, with E_INVALIDARG, documents that name outside content,
 * expand entities, nest or grow past the limits, or are malformed, and that none of them reaches
 * the entity loader. It also checks that the loader itself refuses a direct request and that both
 * functions check their arguments. Finally it checks that SerializeXmlDocument writes UTF-8 behind
 * kXmlDeclaration. The limit cases come in pairs, the limit itself accepted and one past it
 * refused, so both limits are inclusive.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <string>

#include "platform/xml/xml_document.h"
#include "platform/xml/xml_entity_loader.h"
#include "tests/support/xml_text.h"

namespace {

// Opens `depth` elements and then closes them, so Nested(2) is "<a><a></a></a>" with its deepest
// element at depth 2.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// A well-formed document of exactly `size` bytes.
std::string DocumentOfSize(size_t size) {
  // The 3 bytes of "<a>" and the 4 of "</a>" frame the filler, so `size` must be at least 7;
  // DocumentOfSize(10) is "<a>xxx</a>".
  std::string text = "<a>";
  text.append(size - text.size() - 4, 'x');
  return text + "</a>";
}

// Only the result code matters here; the parsed document is released with the ComPtr.
HRESULT Parse(const std::string& text) {
  ComPtr<IUnknown> document;
  return ParseXmlDocument(text.data(), text.size(), document.GetAddressOf());
}

TEST(XmlParse, RefusesWhatCouldReachOutsideOrExhaustTheProcess) {
  const struct {
    const char* why;
    std::string text;
  } refused[] = {
      {"external entity",
       "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>"},
      {"external subset", "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>"},
      {"parameter entity",
       "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p;]><a/>"},
      {"entity expansion",
       "<!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;\">]>"
       "<a>&y;&y;&y;</a>"},
      {"a document type alone", "<!DOCTYPE a><a/>"},
      {"a document type cut short", "<!DOCTYPE a ["},
      {"an undeclared entity", "<a>&e;</a>"},
      {"nesting 300", Nested(300)},
      {"nesting one past the limit", Nested(kXmlMaxDepth + 1)},
      {"5 MiB", DocumentOfSize(5u << 20)},
      {"one byte past the limit", DocumentOfSize(kXmlMaxDocumentBytes + 1)},
      {"not well formed", "<a><b></a>"},
      {"an undeclared prefix", "<p:a/>"},
      {"no element", "<!-- c -->"},
      {"nothing", ""},
  };
  // Taken before the loop, so the check after it covers every refused case together.
  const uint64_t loads = RefusedXmlEntityLoads();
  // Each case streams its `why`, so a failure names the document that was let through.
  for (const auto& c : refused) EXPECT_EQ(Parse(c.text), E_INVALIDARG) << c.why;
  EXPECT_EQ(RefusedXmlEntityLoads(), loads) << "a refused document reached the entity loader";

  // Exactly kXmlMaxDepth levels is accepted, while kXmlMaxDepth + 1 is refused above.
  EXPECT_EQ(Parse(Nested(kXmlMaxDepth)), S_OK);
  // The byte limit is inclusive: kXmlMaxDocumentBytes passes and one byte more is refused.
  EXPECT_EQ(Parse(DocumentOfSize(kXmlMaxDocumentBytes)), S_OK);
  // A declared single-byte encoding is honoured, so the lone byte 0xE9 is read as a character
  // rather than as invalid UTF-8.
  EXPECT_EQ(Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"), S_OK);
}

TEST(XmlParse, TheLoaderRefusesEveryRequest) {
  // The counter must grow by exactly one below, so the request is expected to reach the loader
  // whose refusals are counted.
  PrepareXmlLibrary();
  const uint64_t loads = RefusedXmlEntityLoads();
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  ASSERT_NE(context, nullptr);
  // A null return means nothing was loaded, and the counter shows that it was the refusing loader
  // that answered.
  EXPECT_EQ(xmlLoadExternalEntity("file:///etc/hostname", nullptr, context), nullptr);
  xmlFreeParserCtxt(context);
  EXPECT_EQ(RefusedXmlEntityLoads(), loads + 1);
}

TEST(XmlParse, ArgumentsAndOutputs) {
  ComPtr<IUnknown> document;
  // Null data with a nonzero length and a null output are pointer errors, while null data with
  // zero length is treated as an empty document and refused as such.
  EXPECT_EQ(ParseXmlDocument(nullptr, 1, document.GetAddressOf()), E_POINTER);
  EXPECT_EQ(ParseXmlDocument("<a/>", 4, nullptr), E_POINTER);
  EXPECT_EQ(ParseXmlDocument(nullptr, 0, document.GetAddressOf()), E_INVALIDARG);
  // The output is left null after each failed call.
  EXPECT_FALSE(document);

  // The text is preset to "stale" so the test can see that a failed call empties the output
  // instead of leaving it as it was.
  std::string bytes = "stale";
  EXPECT_EQ(SerializeXmlDocument(nullptr, &bytes), E_INVALIDARG);
  EXPECT_EQ(bytes, "");
  ComPtr<IXMLDOMDocument> parsed = ParseXmlText("<a><b/></a>");
  ComPtr<IXMLDOMNode> root;
  ASSERT_EQ(parsed->get_documentElement(root.GetAddressOf()), S_OK);
  // The root element is a node but not a document, so it is refused.
  EXPECT_EQ(SerializeXmlDocument(root.Get(), &bytes), E_INVALIDARG) << "only a document";
}

TEST(XmlParse, WritesUtf8WithADeclaration) {
  ComPtr<IXMLDOMDocument> parsed = ParseXmlText(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- c --><a x=\"1\">\xE9&amp;<b/></a>");
  ASSERT_TRUE(parsed);
  std::string bytes;
  ASSERT_EQ(SerializeXmlDocument(parsed.Get(), &bytes), S_OK);
  // The input's ISO-8859-1 declaration is replaced by kXmlDeclaration, and é is re-encoded as the
  // two UTF-8 bytes C3 A9. &amp; stays escaped, and a newline follows each top-level node.
  EXPECT_EQ(bytes, std::string(kXmlDeclaration) +
                       "<!-- c -->\n<a x=\"1\">\xC3\xA9&amp;<b/></a>\n");

  ComPtr<IXMLDOMDocument> empty = NewXmlDocument();
  ASSERT_EQ(SerializeXmlDocument(empty.Get(), &bytes), S_OK);
  // A document with no nodes serializes to the declaration alone.
  EXPECT_EQ(bytes, kXmlDeclaration);
}

}  // namespace
