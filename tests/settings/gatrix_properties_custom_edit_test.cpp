// The settings' own dialogs as the inspector opens them: which properties have one, what each
// starts from, and what OK and Cancel store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/property_hooks.h"
#include "module/resource_strings.h"
#include "platform/ui/dialog.h"
#include "resources/ids.h"
#include "tests/settings/settings_fixture.h"

namespace settings_test {
namespace {

// The setup starts the settings object and then queries its second custom-edit interface. TearDown
// releases that interface before the base teardown runs.
class SettingsCustomEditTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    Start();
    ASSERT_EQ(ComQuery(settings_.Get(), &custom_), S_OK);
  }
  void TearDown() override {
    custom_.Reset();
    SettingsTest::TearDown();
  }
  // The edit of `id`; the result starts at 7 so that an untouched one shows.
  HRESULT Edit(DISPID id, LONG* result) {
    *result = 7;
    return custom_->DisplayCustomEditDialog(nullptr, nullptr, id, result);
  }
  // Reads the stored text through GetPlantAreaRawData, so the checks see exactly what was kept,
  // separators included.
  std::u16string PlantAreas() {
    Bstr text;
    EXPECT_EQ(settings_->GetPlantAreaRawData(text.Out()), S_OK);
    return std::u16string(text.View());
  }

  ComPtr<IZARPropertyInspectorCustomEdit2> custom_;
};

// Only 21 and 22 support a dialog. For any other id, the edit call answers S_FALSE, writes 0 to
// the result and opens no dialog.
TEST_F(SettingsCustomEditTest, OnlyPlantAreasAndLockOutHaveDialogs) {
  for (DISPID id : {16, 20, 21, 22, 23, 25}) {
    SCOPED_TRACE(id);
    // The own flag is true only for 21 and 22, the two ids that have a dialog.
    const bool own = id == 21 || id == 22;
    LONG supported = 7;
    EXPECT_EQ(custom_->SupportCustomEditDialog(nullptr, id, &supported), S_OK);
    EXPECT_EQ(supported, own ? 1 : 0);
    EXPECT_EQ(custom_->HasCustomEditDialog(id), own ? S_OK : S_FALSE);
  }
  LONG result = 0;
  EXPECT_EQ(Edit(23, &result), S_FALSE);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(presenter_.dialogs().empty());
}

TEST_F(SettingsCustomEditTest, PlantAreasStartFromTheStoredTextAndStoreTheSortedResult) {
  ASSERT_EQ(settings_->put_PlantAreas(Bstr(u"b\r\nA").Get()), S_OK);
  // The presenter's scripted dialogs are used up in order, one for each Edit(21) below: Cancel,
  // two plain OKs, then OK after new text is typed.
  presenter_.OnDialog(218)
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1108), "b\r\nA"); })
      .Type(1108, "x")
      .Cancel();
  presenter_.OnDialog(218).OK();
  presenter_.OnDialog(218).OK();  // already sorted: nothing is put
  presenter_.OnDialog(218).Type(1108, "b\r\nc\r\na\r\n").OK();
  LONG result = 0;
  // Cancel returns S_FALSE, leaves the result at its initial 7 and keeps the stored text, even
  // though "x" was typed.
  EXPECT_EQ(Edit(21, &result), S_FALSE);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(PlantAreas(), u"b\r\nA");
  const size_t audited = AuditMessages().size();
  // OK on "b\r\nA" stores it sorted, with every line ending in \r\n, and adds one audit entry.
  EXPECT_EQ(Edit(21, &result), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(PlantAreas(), u"A\r\nb\r\n");
  EXPECT_EQ(AuditMessages().size(), audited + 1);
  // The stored text is already sorted, so OK answers 1 but adds no audit entry.
  EXPECT_EQ(Edit(21, &result), S_OK);
  EXPECT_EQ(result, 1) << "OK without a change still answers 1";
  EXPECT_EQ(AuditMessages().size(), audited + 1);
  EXPECT_EQ(Edit(21, &result), S_OK);
  // The typed "b, c, a" is stored sorted as "a, b, c".
  EXPECT_EQ(PlantAreas(), u"a\r\nb\r\nc\r\n");
  EXPECT_EQ(AuditMessages().back(), LoadResourceString(IDS_AUDIT_PLANT_AREAS));
  EXPECT_TRUE(presenter_.Problems().empty());
}

// The lock-out dialog shows the stored timeout, slider position and text. Cancel changes nothing,
// and OK passes all three new values on, where GetScreenSaverSetup reads them back.
TEST_F(SettingsCustomEditTest, LockOutStartsFromTheStoredValuesAndUpdatesThemOnOk) {
  ASSERT_EQ(settings_->UpdateAutoLockOutParams(12, 3, Bstr(u"Locked").Get()), S_OK);
  presenter_.OnDialog(219)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1009), "12");
        EXPECT_EQ(d.GetPos(1010), 3);
        EXPECT_EQ(d.GetDlgItemText(1011), "Locked");
      })
      .Type(1009, "30")
      .Cancel();
  presenter_.OnDialog(219).Type(1009, "30").Slide(1010, 9).Type(1011, "Away").OK();
  LONG result = 0;
  EXPECT_EQ(Edit(22, &result), S_FALSE);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(Edit(22, &result), S_OK);
  EXPECT_EQ(result, 1);
  LONG timeout = 0;
  LONG speed = 0;
  Bstr text;
  ASSERT_EQ(settings_->GetScreenSaverSetup(&timeout, &speed, text.Out()), S_OK);
  EXPECT_EQ(timeout, 30);
  EXPECT_EQ(speed, 9);
  EXPECT_EQ(text.View(), u"Away");
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace settings_test
