// Every class of the object map that persists itself answers GetSizeMax with at least what its
// Save then writes, also with long texts: a host sizes its buffers by that answer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_perms_node.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_workstn_group.h"
#include "module/create_in_process.h"
#include "module/object_map.h"
#include "platform/automation/bstr.h"
#include "platform/storage/memory_stream.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/record_bytes.h"
#include "tests/support/settings_stream_bytes.h"

namespace {

// Cycles through 26 consecutive code units from first. For example, 28 units from u'a' give "a"
// through "z" followed by "ab".
std::u16string LongSizeText(size_t units, char16_t first) {
  std::u16string text;
  for (size_t i = 0; i < units; ++i) text.push_back(static_cast<char16_t>(first + i % 26));
  return text;
}

// Queries IPersistStream, wraps the built bytes in a memory stream and calls Load. The first
// failing HRESULT is returned unchanged, so a caller's EXPECT shows which step failed.
HRESULT LoadSizeRecord(IUnknown* object, const RecordBytes& bytes) {
  ComPtr<IPersistStream> persist;
  ComPtr<IStream> stream;
  if (HRESULT hr = ComQuery(object, &persist); FAILED(hr)) return hr;
  const std::vector<uint8_t>& raw = bytes.get();
  if (HRESULT hr = CreateMemoryStream(raw.data(), raw.size(), stream.GetAddressOf()); FAILED(hr)) {
    return hr;
  }
  return persist->Load(stream.Get());
}

// Fills the new object with long data; what it answers is undone by the returned step.
using SizeFiller = std::function<std::function<void()>(IUnknown* object)>;

// Used by fillers that only load data or change a property, leaving no Initialize to undo.
std::function<void()> NothingToUndo() { return [] {}; }

// A workstation record in front of its name, as its group stores it.
RecordBytes& SizeWorkstationEntry(RecordBytes& b, std::u16string_view name) {
  // Returns the same builder, so two entries can be chained onto one group record.
  return b.Text(name).U32(1).Text(name).Text(LongSizeText(700, u'a'));
}

// If the private node interface is missing, the EXPECT records a failure and there is nothing to
// undo. Otherwise the node is initialized with all arguments null, and its Shutdown is returned as
// the undo step, so the parts it made are released before the next class is created.
template <typename Node>
std::function<void()> InitializeSizeNode(IUnknown* object) {
  ComPtr<Node> node;
  EXPECT_EQ(ComQuery(object, &node), S_OK);
  if (!node) return NothingToUndo();
  node->Initialize(nullptr, nullptr, nullptr, nullptr);
  return [node] { node->Shutdown(); };
}

// Keyed by object-map class name. Every persisting class needs an entry, or the test below stops
// at its ASSERT_NE. Each filler pushes the object's text fields well past short values, so an
// estimate that ignores text length would fall below the saved size.
std::map<std::string, SizeFiller> SizeFillers() {
  std::map<std::string, SizeFiller> fillers;
  fillers["ZARACGroupObj"] = [](IUnknown* object) {
    RecordBytes b;
    b.U32(1).Text(u"Operators").Text(LongSizeText(900, u'A')).Raw(std::vector<uint8_t>(16, 7));
    EXPECT_EQ(LoadSizeRecord(object, b), S_OK);
    return NothingToUndo();
  };
  fillers["ZARACUserObj"] = [](IUnknown* object) {
    // Version 3 keeps the password in clear text; it is saved enciphered.
    RecordBytes b;
    // A version-3 record: a name, seven 150-unit texts, a 127-unit text, 16 raw bytes, numbers and
    // dates, a 200-unit text and an empty one.
    b.U32(3).Text(u"Operator1");
    for (int text = 1; text < 8; ++text) b.Text(LongSizeText(150, u'a'));
    b.Text(LongSizeText(127, u'0'));
    b.Raw(std::vector<uint8_t>(16, 9)).U16(0).U16(90).Double(46000.0).U32(60);
    b.Double(45000.0).Double(45100.0).Text(LongSizeText(200, u'A')).Text(u"");
    EXPECT_EQ(LoadSizeRecord(object, b), S_OK);
    return NothingToUndo();
  };
  // One filler serves all nine permission-set classes: each gets a 400-unit name through put_Name,
  // the only part of a set that grows.
  const SizeFiller long_set_name = [](IUnknown* object) {
    ComPtr<IZARACPermsObj> set;
    EXPECT_EQ(ComQuery(object, &set), S_OK);
    if (set) {
      EXPECT_EQ(set->put_Name(Bstr(LongSizeText(400, u'a')).Get()), S_OK);
    }
    return NothingToUndo();
  };
  for (const char* set : {"ZARACPermsLMManager", "ZARACPermsOrlith", "ZARACPermsLMView",
                          "ZARACPerms3rdParty", "ZARACPermsLMControl", "ZARACPermsProject",
                          "ZARACPermsQuend", "ZARACPermsKelvane", "ZARACPermsDurodode"}) {
    fillers[set] = long_set_name;
  }
  // The node is initialized around a newly created Kelvane set that carries the long name. Its
  // Shutdown is the undo step, so the node lets go of the set after measuring.
  fillers["ZARACPerms"] = [long_set_name](IUnknown* object) {
    ComPtr<IZARACPermsObj> set;
    EXPECT_EQ(CreateInProcess(CLSID_ZARACPermsKelvane, &set), S_OK);
    long_set_name(set.Get());
    ComPtr<IZARACPerms_Priv> node;
    EXPECT_EQ(ComQuery(object, &node), S_OK);
    node->Initialize(nullptr, nullptr, nullptr, nullptr, set.Get());
    return std::function<void()>([node] { node->Shutdown(); });
  };
  // Nodes that make their parts at Initialize, without a host.
  fillers["ZARACPermsList"] = &InitializeSizeNode<IZARACPermsList_Priv>;
  fillers["ZARACGroup"] = &InitializeSizeNode<IZARACGroup_Priv>;
  fillers["ZARACUser"] = &InitializeSizeNode<IZARACUser_Priv>;
  fillers["ZARGatrixProperties"] = [](IUnknown* object) {
    SettingsStreamFields f;
    f.approval_prompt = LongSizeText(300, u'a');
    f.audit_list1 = LongSizeText(500, u'A');
    f.audit_list2 = u"";
    std::u16string areas;
    // One hundred lines, each "Plant area " plus three to seven letters and CRLF; for i = 0 the
    // line is "Plant area abc\r\n".
    for (int i = 0; i < 100; ++i) areas += u"Plant area " + LongSizeText(3 + i % 5, u'a') + u"\r\n";
    f.plant_areas = areas;
    f.lock_out_text = LongSizeText(250, u'a');
    f.verify_prompt = LongSizeText(260, u'a');
    RecordBytes b;
    b.Raw(SettingsStreamBytes(f));
    EXPECT_EQ(LoadSizeRecord(object, b), S_OK);
    return NothingToUndo();
  };
  // These classes are measured in their default state; no filler adds data.
  for (const char* fixed : {"ZARGatrixESigProperties", "ZARGatrixESigApprovalGroupProperties",
                            "ZQACWorkStnGroupRestrictions"}) {
    fillers[fixed] = [](IUnknown*) { return NothingToUndo(); };
  }
  fillers["ZARACWorkstation"] = [](IUnknown* object) {
    RecordBytes b;
    b.U32(1).Text(u"PC1").Text(LongSizeText(800, u'a'));
    EXPECT_EQ(LoadSizeRecord(object, b), S_OK);
    return NothingToUndo();
  };
  // The group is initialized before Load, and Shutdown is its undo step. The record holds two
  // workstation entries, one named "PC1" and one named by an address, each with a 700-unit text.
  fillers["ZARACWorkstnGroup"] = [](IUnknown* object) {
    ComPtr<IZARACWorkstnGroup> group;
    EXPECT_EQ(ComQuery(object, &group), S_OK);
    group->Initialize(nullptr, nullptr, nullptr);
    RecordBytes b;
    b.U32(1).U32(2).Raw(std::vector<uint8_t>(16, 3)).Text(u"Hall").Text(LongSizeText(600, u'a'));
    b.U32(1).U32(0);
    SizeWorkstationEntry(b, u"PC1");
    SizeWorkstationEntry(b, u"10.0.0.7");
    EXPECT_EQ(LoadSizeRecord(object, b), S_OK);
    return std::function<void()>([group] { group->Shutdown(); });
  };
  return fillers;
}

class SizeMaxTest : public ExtensionLanguageTest {
 protected:
  ExtensionClasses classes_;
};

// Classes without a creator, or that do not persist, are skipped. For the rest, the order is
// create, fill, GetSizeMax, Save, compare, undo. The size is taken after filling and before Save,
// so it must already cover the long data. The undo step runs only after Save, so Shutdown cannot
// change what is measured.
TEST_F(SizeMaxTest, EveryPersistedClassBoundsWhatItsSaveWrites) {
  const std::map<std::string, SizeFiller> fillers = SizeFillers();
  // The project's Groups node gives no size, as a stream it never sizes for anyone.
  const std::string unsized = "ZARACGroupNodeMgr";
  int checked = 0;
  for (const ObjectMapEntry& entry : ObjectMap()) {
    if (entry.creator == nullptr) continue;
    SCOPED_TRACE(entry.class_name);
    ComPtr<IUnknown> object;
    ASSERT_EQ(CreateInProcess(entry.clsid, &object), S_OK);
    ComPtr<IPersistStream> persist;
    if (FAILED(ComQuery(object.Get(), &persist))) continue;
    ULARGE_INTEGER size{};
    // The Groups node manager must answer E_NOTIMPL, and it is neither filled nor counted.
    if (entry.class_name == unsized) {
      EXPECT_EQ(persist->GetSizeMax(&size), E_NOTIMPL);
      continue;
    }
    const auto filler = fillers.find(entry.class_name);
    // A class that now persists but has no filler stops the test, rather than passing without
    // being checked.
    ASSERT_NE(filler, fillers.end()) << "a persisted class without a case";
    const std::function<void()> undo = filler->second(object.Get());
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    ComPtr<IStream> saved;
    ASSERT_EQ(CreateMemoryStream(nullptr, 0, saved.GetAddressOf()), S_OK);
    ASSERT_EQ(persist->Save(saved.Get(), TRUE), S_OK);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(GetMemoryStreamBytes(saved.Get(), &bytes), S_OK);
    // The answer may be larger than the bytes written but never smaller: for example, 1000
    // answered against 1004 written fails.
    EXPECT_GE(size.QuadPart, bytes.size());
    undo();
    ++checked;
  }
  // Every filler must have been used, so a filler kept for a class that no longer persists, or has
  // left the map, fails here.
  EXPECT_EQ(checked, static_cast<int>(fillers.size()));
}

}  // namespace
