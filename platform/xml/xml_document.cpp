/*
 * Parses caller-supplied bytes with libxml2, wrapping its element callbacks to count nesting and
 * replacing its internal-subset callback to stop at any doctype. An accepted tree goes to
 * XmlDocumentObject::Adopt, which owns it from then on. The wrappers reach a ParseGuard on
 * ParseGuarded's stack through the context's private pointer, so the context is freed before that
 * function returns. Serialization takes only a whole document object.
 */
#include "platform/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "platform/xml/xml_entity_loader.h"
#include "platform/xml/xml_tree.h"

namespace {

// What the parse refused on its own, beyond libxml2's well-formedness.
struct ParseGuard {
  // The callbacks libxml2 installed, kept so that the wrappers can forward every event they let
  // through.
  startElementNsSAX2Func start = nullptr;
  endElementNsSAX2Func end = nullptr;
  int depth = 0;
  bool refused = false;
};

ParseGuard* GuardOf(void* context) {
  return static_cast<ParseGuard*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// xmlStopParser ends the parse early; the flag lets ParseGuarded refuse whatever partial tree was
// built.
void Refuse(void* context) {
  GuardOf(context)->refused = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// A document type declaration could declare entities or name an external subset: the document
// is refused before any of it is read.
void RefuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(context);
}

void GuardedStart(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces_count, const xmlChar** namespaces, int attributes_count,
                  int defaulted, const xmlChar** attributes) {
  ParseGuard* guard = GuardOf(context);
  // With kXmlMaxDepth at 256, the 257th nested start is refused before it is forwarded, so no
  // element deeper than 256 is ever built.
  if (++guard->depth > kXmlMaxDepth) return Refuse(context);
  guard->start(context, local, prefix, uri, namespaces_count, namespaces, attributes_count,
               defaulted, attributes);
}

void GuardedEnd(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
  ParseGuard* guard = GuardOf(context);
  --guard->depth;
  guard->end(context, local, prefix, uri);
}

// Null when the bytes are refused.
xmlDoc* ParseGuarded(const void* bytes, size_t size) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr || context->sax == nullptr) {
    xmlFreeParserCtxt(context);
    return nullptr;
  }
  ParseGuard guard;
  guard.start = context->sax->startElementNs;
  guard.end = context->sax->endElementNs;
  // The guard must outlive every callback, and it does: the context is freed below, before this
  // frame ends.
  context->_private = &guard;
  context->sax->startElementNs = GuardedStart;
  context->sax->endElementNs = GuardedEnd;
  context->sax->internalSubset = RefuseDoctype;
  // No name or URL: nothing relative can be resolved. Entities stay unsubstituted, no DTD is
  // loaded, and inputs keep libxml2's default size limits.
  xmlDoc* doc = xmlCtxtReadMemory(context, static_cast<const char*>(bytes), static_cast<int>(size),
                                  nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // A stopped parse still counts as well formed: its error number tells.
  const bool accepted = doc != nullptr && context->wellFormed && context->errNo == XML_ERR_OK &&
                        !guard.refused && doc->intSubset == nullptr &&
                        doc->extSubset == nullptr;
  xmlFreeParserCtxt(context);
  if (accepted) return doc;
  xmlFreeDoc(doc);
  return nullptr;
}

}  // namespace

HRESULT ParseXmlDocument(const void* bytes, size_t size, IUnknown** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  if (bytes == nullptr && size != 0) return E_POINTER;
  // 4 << 20 is 4194304, so 4194305 bytes are refused before libxml2 sees them; the limit also
  // keeps the size within the int that xmlCtxtReadMemory takes.
  if (size > kXmlMaxDocumentBytes) return E_INVALIDARG;
  PrepareXmlLibrary();
  xmlDoc* doc = ParseGuarded(bytes ? bytes : "", size);
  if (doc == nullptr) return E_INVALIDARG;
  // Adopt owns doc in every outcome and frees it itself when it fails.
  return XmlDocumentObject::Adopt(doc, document);
}

HRESULT CreateXmlDocument(IUnknown** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  PrepareXmlLibrary();
  // The new document has no children, so documentElement answers S_FALSE until an element is
  // appended.
  xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc == nullptr) return E_OUTOFMEMORY;
  return XmlDocumentObject::Adopt(doc, document);
}

HRESULT SerializeXmlDocument(IUnknown* document, std::string* bytes) {
  if (bytes == nullptr) return E_POINTER;
  bytes->clear();
  ComPtr<IXmlNodeAccess> access;
  if (document == nullptr || FAILED(ComPtr<IUnknown>(document).As(&access))) return E_INVALIDARG;
  XmlDocumentObject* owner = access->OwnerObject();
  // Only the document object itself is serialized; one of its nodes has the same owner but another
  // tree node, so it is refused.
  if (access->TreeNode() != owner->AsNode()) return E_INVALIDARG;
  xmlChar* text = nullptr;
  int length = 0;
  xmlDocDumpMemoryEnc(owner->doc(), &text, &length, "UTF-8");
  if (text == nullptr || length < 0) {
    xmlFree(text);
    return E_OUTOFMEMORY;
  }
  bytes->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  xmlFree(text);
  return S_OK;
}
