// The layer every product-area permission set is built on: a set describes itself once (class,
// version, rights in stream order, presets, name and version rules, topics) and PermsSet does the
// rest of the family pattern: getters and setters, Reset, Clone, Merge, IPersistStream,
// GetSizeMax, display names and help topics. A set supplies only its table, its accessors and the
// hooks where it differs (a special setter, an approval with other texts, a load upgrade).
//
// A set, in outline (header, then source):
//
//   class PermsWidget final : public PermsSet<PermsWidget, IZARACPermsWidget> {
//    public:
//     enum Right { kEditPanels, kRuntimeLevel, kRightCount };   // stream order
//     static constexpr bool kAggregatable = false;
//     PermsWidget();
//     static DispatchEntries<PermsWidget> DispatchMembers();
//     GATRIX_PERMS_BOOLEAN(EditPanels, kEditPanels)
//     GATRIX_PERMS_LEVEL(RuntimeLevel, kRuntimeLevel)
//    protected:
//     void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
//   };
//
//   constexpr PermsRight<IZARACPermsWidget> kRights[] = {
//       BooleanRight(1, 1, IDS_CLEARED, IDS_SET, IDS_NAME_PANELS, 3081,
//                    &IZARACPermsWidget::get_EditPanels, &IZARACPermsWidget::put_EditPanels),
//       LevelRight(7, 1, IDS_LEVEL_CHANGED, IDS_NAME_LEVEL, 3085,
//                  &IZARACPermsWidget::get_RuntimeLevel, &IZARACPermsWidget::put_RuntimeLevel),
//   };
//   constexpr auto kDeleted = PresetOf(kRights, 0, 1);
//   constexpr auto kAdmin = PresetOf(kRights, -1, 999);
//   constexpr auto kEveryone = PresetOf(kRights, 0, 1, {{PermsWidget::kEditPanels, -1}});
//   constexpr PermsPreset kPresets[] = {
//       {ertDeleted, kDeleted}, {ertAdmin, kAdmin}, {ert_Admin, kAdmin}, {ertEveryone, kEveryone}};
//   constexpr PermsFamily<IZARACPermsWidget> kFamily = {
//       .clsid = &CLSID_ZARACPermsWidget, .version = 1, .version_rule = VersionRule::kOnlyCurrent,
//       .name_rule = NameRule::kKeep, .help_topic = 3321,
//       .companion_help_topic = 3080, .dispid0_name = IDS_NAME_SET, .rights = kRights,
//       .presets = kPresets};
//   PermsWidget::PermsWidget() : PermsSet(kFamily) {}
//
// A special setter is written by hand in place of the macro, from the protected steps (Stored,
// Store, attached, CanEditGatrix, ShowErrorBox, WritePermissionAudit); a set whose setters all
// approve with other texts overrides ApproveChange.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "permissions/perms_object_base.h"
#include "platform/automation/bstr.h"
#include "util/coding.h"

// How a field of the stream is held.
enum class RightKind : uint8_t {
  kBoolean,  // a VARIANT_BOOL property, 2 bytes
  kLevel,    // a LONG property, 4 bytes
  kWord,     // 2 stored bytes that no property, Reset, Clone or Merge touches
  kSkipped,  // 2 bytes of older versions: read and discarded, never written
};

// What Load does with the stored name.
enum class NameRule : uint8_t {
  kKeep,     // taken only when the set has no name (or an empty one)
  kReplace,  // always taken, attached or not, null included
  kNever,    // read and discarded
};

// Which fields a record of stored version V holds after its version word.
enum class VersionRule : uint8_t {
  kOnlyCurrent,  // V equal to the current version: all; any other V: nothing, not even the name
  kUpToCurrent,  // V = 0: nothing; V above the current version reads as the current one
  kZeroAsFirst,  // V = 0 reads as 1; V above the current version reads as the current one
};

// When Load clears the dirty flag.
enum class DirtyRule : uint8_t {
  kClearWhenFieldsRead,  // when it read fields after the version word
  kKeep,                 // never: a loaded set is saved again in the current layout
};

// One field of a set's stream, in stream order.
template <typename I>
struct PermsRight {
  RightKind kind;
  DISPID id;  // -1 for fields without a property
  uint32_t since;  // the first version that stores it
  uint32_t until;  // the last version that stores it; 0: every later one too
  int cleared_message;  // a boolean's audit text for 0; a level's audit text
  int set_message;      // a boolean's audit text for a non-zero value
  int display_name;     // 0: none
  LONG help_topic;      // 0: none
  HRESULT (I::*get_boolean)(VARIANT_BOOL*);
  HRESULT (I::*put_boolean)(VARIANT_BOOL);
  HRESULT (I::*get_level)(LONG*);
  HRESULT (I::*put_level)(LONG);
};

template <typename I>
constexpr PermsRight<I> BooleanRight(DISPID id, uint32_t since, int cleared_message,
                                     int set_message, int display_name, LONG help_topic,
                                     HRESULT (I::*get)(VARIANT_BOOL*),
                                     HRESULT (I::*put)(VARIANT_BOOL)) {
  return {RightKind::kBoolean, id, since, 0, cleared_message, set_message, display_name,
          help_topic, get, put, nullptr, nullptr};
}

template <typename I>
constexpr PermsRight<I> LevelRight(DISPID id, uint32_t since, int message, int display_name,
                                   LONG help_topic, HRESULT (I::*get)(LONG*),
                                   HRESULT (I::*put)(LONG)) {
  return {RightKind::kLevel, id, since, 0, message, message, display_name, help_topic,
          nullptr, nullptr, get, put};
}

// A stored field without a property (kWord), or one that versions `since` to `until` stored
// and later ones dropped (kSkipped).
template <typename I>
constexpr PermsRight<I> StoredWord(uint32_t since) {
  return {RightKind::kWord, -1, since, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
}

template <typename I>
constexpr PermsRight<I> SkippedWord(uint32_t since, uint32_t until) {
  return {RightKind::kSkipped, -1, since, until, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
}

// A Reset preset: one value per row of the rights table (rows without a property are ignored).
struct PermsPreset {
  eResetType type;
  std::span<const LONG> values;
};

// Every boolean `boolean`, every level `level`, then the listed rows set apart.
template <typename I, size_t N>
constexpr std::array<LONG, N> PresetOf(const PermsRight<I> (&rights)[N], LONG boolean, LONG level,
                                       std::initializer_list<std::pair<size_t, LONG>> apart = {}) {
  std::array<LONG, N> values{};
  for (size_t i = 0; i < N; ++i) {
    values[i] = rights[i].kind == RightKind::kLevel ? level
                : rights[i].kind == RightKind::kBoolean ? boolean
                                                        : 0;
  }
  for (const auto& [row, value] : apart) values[row] = value;
  return values;
}

// What a set tells the layer about itself.
template <typename I>
struct PermsFamily {
  const CLSID* clsid;
  uint32_t version;  // what Save writes
  VersionRule version_rule;
  NameRule name_rule;
  DirtyRule dirty_rule = DirtyRule::kClearWhenFieldsRead;
  bool setters_mark_dirty = false;
  LONG help_topic;
  LONG companion_help_topic;
  int dispid0_name = 0;  // display name of dispid 0; 0: none
  std::span<const PermsRight<I>> rights;
  std::span<const PermsPreset> presets;  // types not listed are refused
};

// The most fields a set may have.
inline constexpr size_t kMaxPermsRights = 64;

using PermsValues = std::array<LONG, kMaxPermsRights>;

// The steps of the pattern that do not depend on the set's interface.
namespace perms_family {

// The version whose fields a record of stored version `stored` holds; 0 when it holds none.
uint32_t FieldsVersion(VersionRule rule, uint32_t current, uint32_t stored);
bool StoredIn(RightKind kind, uint32_t since, uint32_t until, uint32_t version);
// Reads or writes one field: 2 bytes for booleans and words, 4 for levels.
HRESULT ReadField(IStream* stream, RightKind kind, LONG* value);
HRESULT WriteField(ISequentialStream* stream, RightKind kind, LONG value);
uint64_t FieldSize(RightKind kind);
// The display name `id` as a new BSTR with flag 1, or flag 0 when `id` is 0.
void DisplayName(int id, BSTR* text, LONG* result);

}  // namespace perms_family

// The set `Set` with the product-area interface `I` and the extra interfaces `Extra`.
template <typename Set, typename I, typename... Extra>
class PermsSet : public PermsObjectBase, public PermsComObject<Set, I, Extra...> {
  using Com = PermsComObject<Set, I, Extra...>;

 public:
  // The set's IUnknown is ComObject's, for the base's interfaces too.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object != nullptr && riid == SameClassIid()) {
      AddRef();
      *object = this;
      return S_OK;
    }
    return Com::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return Com::AddRef(); }
  ULONG Release() override { return Com::Release(); }

  // IZARACPermsObj
  HRESULT Reset(eResetType type) override {
    ModuleStateScope scope(ExtensionModuleState());
    return ApplyPreset(type) ? S_OK : E_FAIL;
  }

  HRESULT Clone(IZARACPermsObj** copy) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    ComPtr<IZARACPermsObj> created;
    ComPtr<I> rights;
    if (HRESULT hr = NewClone(*family_.clsid, &created, &rights); FAILED(hr)) return hr;
    // The clone is not attached: its setters store every value unchecked, which for a set of
    // this very class is a copy of the values.
    if (ComPtr<PermsSet> same = SameClass(created.Get()); same && same->AccessorsShowStoredValues()) {
      for (size_t i = 0; i < Rows(); ++i) {
        const RightKind kind = family_.rights[i].kind;
        if (kind == RightKind::kBoolean || kind == RightKind::kLevel) same->values_[i] = values_[i];
      }
      *copy = created.Detach();
      return S_OK;
    }
    for (size_t i = 0; i < Rows(); ++i) {
      const PermsRight<I>& right = family_.rights[i];
      if (right.kind == RightKind::kBoolean) {
        ((*rights.Get()).*right.put_boolean)(static_cast<VARIANT_BOOL>(values_[i]));
      } else if (right.kind == RightKind::kLevel) {
        ((*rights.Get()).*right.put_level)(values_[i]);
      }
    }
    *copy = created.Detach();
    return S_OK;
  }

  HRESULT Merge(IZARACPermsObj* target) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (target == nullptr) return S_OK;
    // Merging only ever grants: a cleared boolean or a lower level leaves the target alone. An
    // unattached target of this class (the clone of a permission query) takes the values as its
    // setters would, without going through them.
    if (ComPtr<PermsSet> same = SameClass(target);
        same && !same->attached() && same->AccessorsShowStoredValues()) {
      bool put = false;
      for (size_t i = 0; i < Rows(); ++i) {
        const RightKind kind = family_.rights[i].kind;
        if ((kind == RightKind::kBoolean && values_[i] != 0) ||
            (kind == RightKind::kLevel && same->values_[i] < values_[i])) {
          same->values_[i] = values_[i];
          put = true;
        }
      }
      if (put && family_.setters_mark_dirty) same->dirty_ = 1;
      return S_OK;
    }
    ComPtr<I> rights;
    if (FAILED(ComQuery(target, &rights))) return S_OK;
    for (size_t i = 0; i < Rows(); ++i) {
      const PermsRight<I>& right = family_.rights[i];
      if (right.kind == RightKind::kBoolean && values_[i] != 0) {
        ((*rights.Get()).*right.put_boolean)(static_cast<VARIANT_BOOL>(values_[i]));
      } else if (right.kind == RightKind::kLevel) {
        LONG current = 0;
        if (FAILED(((*rights.Get()).*right.get_level)(&current))) current = 1;
        if (current < values_[i]) ((*rights.Get()).*right.put_level)(values_[i]);
      }
    }
    return S_OK;
  }

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (clsid == nullptr) return E_POINTER;
    *clsid = *family_.clsid;
    return S_OK;
  }

  HRESULT IsDirty() override {
    ModuleStateScope scope(ExtensionModuleState());
    return dirty_ != 0 ? S_OK : S_FALSE;
  }

  HRESULT Load(IStream* stream) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (stream == nullptr) return E_POINTER;
    // Read into locals: a record cut short changes nothing.
    uint32_t version = 0;
    if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
    const uint32_t fields =
        perms_family::FieldsVersion(family_.version_rule, family_.version, version);
    Bstr stored;
    PermsValues values = values_;
    if (fields != 0) {
      if (HRESULT hr = ReadStreamString(stream, stored.Out()); FAILED(hr)) return hr;
      for (size_t i = 0; i < Rows(); ++i) {
        const PermsRight<I>& right = family_.rights[i];
        if (!perms_family::StoredIn(right.kind, right.since, right.until, fields)) continue;
        LONG value = 0;
        if (HRESULT hr = perms_family::ReadField(stream, right.kind, &value); FAILED(hr)) {
          return hr;
        }
        if (right.kind != RightKind::kSkipped) values[i] = value;
      }
    }
    AfterLoad(version, InAdminGroup(), std::span<LONG>(values.data(), Rows()));

    if (fields != 0 && family_.name_rule == NameRule::kKeep) KeepStoredName(stored.Get());
    if (fields != 0 && family_.name_rule == NameRule::kReplace) ReplaceStoredName(stored.Get());
    values_ = values;
    if (LoadClearsDirty(version)) dirty_ = 0;
    MarkLoaded();
    return S_OK;
  }

  HRESULT Save(IStream* stream, BOOL) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (stream == nullptr) return E_POINTER;
    if (HRESULT hr = WriteU32(stream, family_.version); FAILED(hr)) return hr;
    if (HRESULT hr = WriteStreamString(stream, name()); FAILED(hr)) return hr;
    for (size_t i = 0; i < Rows(); ++i) {
      const PermsRight<I>& right = family_.rights[i];
      if (!perms_family::StoredIn(right.kind, right.since, right.until, family_.version)) {
        continue;
      }
      if (HRESULT hr = perms_family::WriteField(stream, right.kind, values_[i]); FAILED(hr)) {
        return hr;
      }
    }
    dirty_ = 0;
    return S_OK;
  }

  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (size == nullptr) return E_POINTER;
    uint64_t total = sizeof(uint32_t) + StreamStringSize(name());
    for (size_t i = 0; i < Rows(); ++i) {
      const PermsRight<I>& right = family_.rights[i];
      if (perms_family::StoredIn(right.kind, right.since, right.until, family_.version)) {
        total += perms_family::FieldSize(right.kind);
      }
    }
    size->QuadPart = total;
    return S_OK;
  }

  // IZARPropertyInspectorCustomEdit: the rights' display names, where the set has them.
  HRESULT GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text, LONG* result) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (text != nullptr) *text = nullptr;
    if (result != nullptr) *result = 0;
    if (text == nullptr || result == nullptr) return S_OK;
    perms_family::DisplayName(DisplayNameOf(id), text, result);
    return S_OK;
  }

  LONG GetHelpTopic() const override { return family_.help_topic; }
  LONG GetCompanionHelpTopic() const override { return family_.companion_help_topic; }
  LONG GetPropertyHelpTopic(DISPID id) const override {
    const PermsRight<I>* right = RightOf(id);
    return right != nullptr ? right->help_topic : 0;
  }

 protected:
  // The constructor's rights are the ertEveryone preset; the dirty flag is set.
  explicit PermsSet(const PermsFamily<I>& family) : family_(family) { ApplyPreset(ertEveryone); }

  const PermsFamily<I>& family() const { return family_; }
  LONG Stored(size_t row) const { return values_[row]; }
  void Store(size_t row, LONG value) { values_[row] = value; }
  void MarkDirty() { dirty_ = 1; }

  // The row of a property, or null.
  const PermsRight<I>* RightOf(DISPID id) const {
    for (const PermsRight<I>& right : family_.rights) {
      if (right.id == id && (right.kind == RightKind::kBoolean || right.kind == RightKind::kLevel)) {
        return &right;
      }
    }
    return nullptr;
  }

  // The display name's string id of a dispid; 0 when it has none.
  int DisplayNameOf(DISPID id) const {
    if (id == 0) return family_.dispid0_name;
    const PermsRight<I>* right = RightOf(id);
    return right != nullptr ? right->display_name : 0;
  }

  // The accessors the macros below declare.
  HRESULT GetBoolean(size_t row, VARIANT_BOOL* value) {
    ModuleStateScope scope(ExtensionModuleState());
    if (value == nullptr) return E_POINTER;
    *value = static_cast<VARIANT_BOOL>(values_[row]);
    return S_OK;
  }
  HRESULT GetLevel(size_t row, LONG* value) {
    ModuleStateScope scope(ExtensionModuleState());
    if (value == nullptr) return E_POINTER;
    *value = values_[row];
    return S_OK;
  }
  HRESULT PutRight(size_t row, LONG value) {
    ModuleStateScope scope(ExtensionModuleState());
    if (!ApproveChange(row, value, values_[row])) return E_FAIL;
    values_[row] = value;
    if (family_.setters_mark_dirty) dirty_ = 1;
    return S_OK;
  }

  // Whether the rights' getters, and the setters of an unattached set, only read and store the
  // values; Clone and Merge then copy values between sets of this class directly.
  virtual bool AccessorsShowStoredValues() const { return true; }

  // Whether a setter may store `new_value` in `row`: the family's check with the row's message
  // (a boolean's by its value).
  virtual bool ApproveChange(size_t row, LONG new_value, LONG old_value) {
    const PermsRight<I>& right = family_.rights[row];
    const int message = new_value != 0 ? right.set_message : right.cleared_message;
    return ApprovePermissionChange(new_value, old_value, message, nullptr, nullptr);
  }

  // Called after a complete read, before anything is taken, with the stored version (not the
  // fields version: a one-version set sees the foreign version whose fields it did not read),
  // whether the owner is the administrators group, and the rights in stream order as they will
  // be taken; a set upgrades old records and applies its administrators' rules here.
  virtual void AfterLoad(uint32_t, bool, std::span<LONG>) {}

  // Whether a complete Load of stored version `version` clears the dirty flag.
  virtual bool LoadClearsDirty(uint32_t version) const {
    return family_.dirty_rule == DirtyRule::kClearWhenFieldsRead &&
           perms_family::FieldsVersion(family_.version_rule, family_.version, version) != 0;
  }

 private:
  // Only sets of this class in this module answer this interface id: it carries the address of
  // the class's table. The answer is the set itself.
  IID SameClassIid() const {
    IID iid = {0x5A3E9C71, 0x2B4D, 0x4C8F, {}};
    const auto address = reinterpret_cast<uintptr_t>(&family_);
    static_assert(sizeof(address) <= sizeof(iid.Data4));
    std::memcpy(iid.Data4, &address, sizeof(address));
    return iid;
  }
  ComPtr<PermsSet> SameClass(IUnknown* other) const {
    ComPtr<PermsSet> same;
    void* found = nullptr;
    if (other != nullptr && SUCCEEDED(other->QueryInterface(SameClassIid(), &found))) {
      same.Attach(static_cast<PermsSet*>(found));
    }
    return same;
  }

  // Rows past the most a set may have are never touched.
  size_t Rows() const { return std::min(family_.rights.size(), kMaxPermsRights); }

  bool ApplyPreset(eResetType type) {
    for (const PermsPreset& preset : family_.presets) {
      if (preset.type != type) continue;
      for (size_t i = 0; i < Rows() && i < preset.values.size(); ++i) {
        const RightKind kind = family_.rights[i].kind;
        if (kind == RightKind::kBoolean || kind == RightKind::kLevel) values_[i] = preset.values[i];
      }
      return true;
    }
    return false;
  }

  const PermsFamily<I>& family_;
  LONG dirty_ = 1;
  PermsValues values_{};
};

// Declares the getter and setter of a boolean or level property stored in row `row`.
#define GATRIX_PERMS_BOOLEAN(Name, row)                                                \
  HRESULT get_##Name(VARIANT_BOOL* value) override { return GetBoolean(row, value); } \
  HRESULT put_##Name(VARIANT_BOOL value) override { return PutRight(row, value); }
#define GATRIX_PERMS_LEVEL(Name, row)                                        \
  HRESULT get_##Name(LONG* value) override { return GetLevel(row, value); } \
  HRESULT put_##Name(LONG value) override { return PutRight(row, value); }
