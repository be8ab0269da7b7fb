// Failures name what the code means and then the code; a code the host does not know is shown
// as it is.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/result_text.h"
#include "hostapi/gdx_storage.h"
#include "platform/com/hresult.h"

namespace {

TEST(ResultText, NamesTheMeaningThenTheCode) {
  const struct {
    HRESULT code;
    std::string text;
  } cases[] = {
      // One code, two causes: both are named.
      {STG_E_ACCESSDENIED,
       "access denied (you do not hold the check-out, or you may not write, or read, the store)"
       " (0x80030005)"},
      {STG_E_DOCFILECORRUPT,
       "the stored data is damaged (or the store file is not a regular file or not a store)"
       " (0x80030109)"},
      {GDX_E_ITEMNOTFOUND, "the store holds no such item (no data set yet) (0x80040227)"},
      {REGDB_E_CLASSNOTREG,
       "the class is not registered (run register, or check --extension) (0x80040154)"},
      {HRESULT_FROM_WIN32(183), "it exists already (0x800700B7)"},
      {static_cast<HRESULT>(0x80041234), "error 0x80041234"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultText(c.code), c.text);
}

}  // namespace
