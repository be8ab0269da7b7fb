/*
 * Initialises libxml2 once, through a static whose initialiser C++ runs a single time even across
 * threads, and installs a loader that counts each external entity request and returns null.
 */
#include "platform/xml/xml_entity_loader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <atomic>

namespace {

std::atomic<uint64_t> g_refused_loads{0};

xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr) {
  ++g_refused_loads;
  return nullptr;
}

}  // namespace

void PrepareXmlLibrary() {
  static const bool prepared = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseEntity);
    return true;
  }();
  (void)prepared;
}

uint64_t RefusedXmlEntityLoads() { return g_refused_loads.load(); }
