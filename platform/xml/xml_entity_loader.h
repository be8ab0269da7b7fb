// The process-wide libxml2 set-up of every parse: the library initialised once and an external
// entity loader that refuses every request, so that no document can make the process read a
// file or reach the network.
#pragma once

#include <cstdint>

// Safe to call from any thread, any number of times; only the first call does the work.
void PrepareXmlLibrary();

// How many loads the refusing loader was asked for since the process started. The parser never
// lets a document reach it: a rising count means a document got further than it should.
uint64_t RefusedXmlEntityLoads();
