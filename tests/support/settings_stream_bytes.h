// "ACProperties" streams of the newest layout as a test writes them out by hand, field by field,
// so that expected bytes never come from the settings object itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/record_bytes.h"

struct SettingsStreamFields {
  using Text = std::optional<std::u16string>;  // nullopt: a null string (count 0)

  uint32_t version = 10;
  int32_t provider = 0;
  int16_t auto_login = 0;
  int16_t clear_previous = 0;
  int32_t approval_level = 1;
  Text approval_prompt;
  Text audit_list1;
  Text audit_list2;
  int16_t checkin_comment = 0;
  int16_t checkout_comment = 0;
  Text plant_areas;
  int32_t lock_out_timeout = 0;
  int32_t lock_out_speed = 0;
  Text lock_out_text;
  int32_t min_password_length = 0;
  int32_t esig_type = 3;
  Text verify_prompt;
  int32_t esig_status = 0;
  uint32_t esig_record_version = 1;
  uint32_t approval_record_version = 1;
  // Check-in 1, check-in 2, destroy 1, destroy 2, each as its 16 stored bytes.
  std::array<std::array<uint8_t, 16>, 4> approval_groups{};
  int32_t warning_period = 0;
};

inline RecordBytes& SettingsText(RecordBytes& bytes, const SettingsStreamFields::Text& text) {
  return text ? bytes.Text(*text) : bytes.U32(0);
}

// The fields in stream order; what a new settings object saves with the defaults (140 bytes).
inline std::vector<uint8_t> SettingsStreamBytes(const SettingsStreamFields& f) {
  RecordBytes b;
  b.U32(f.version).U32(static_cast<uint32_t>(f.provider));
  b.U16(static_cast<uint16_t>(f.auto_login)).U16(static_cast<uint16_t>(f.clear_previous));
  b.U32(static_cast<uint32_t>(f.approval_level));
  SettingsText(b, f.approval_prompt);
  SettingsText(b, f.audit_list1);
  SettingsText(b, f.audit_list2);
  b.U16(static_cast<uint16_t>(f.checkin_comment)).U16(static_cast<uint16_t>(f.checkout_comment));
  SettingsText(b, f.plant_areas);
  b.U32(static_cast<uint32_t>(f.lock_out_timeout)).U32(static_cast<uint32_t>(f.lock_out_speed));
  SettingsText(b, f.lock_out_text);
  b.U32(static_cast<uint32_t>(f.min_password_length)).U32(static_cast<uint32_t>(f.esig_type));
  SettingsText(b, f.verify_prompt);
  b.U32(static_cast<uint32_t>(f.esig_status));
  b.U32(f.esig_record_version);
  b.U32(f.approval_record_version);
  for (const auto& guid : f.approval_groups) b.Raw({guid.begin(), guid.end()});
  b.U32(static_cast<uint32_t>(f.warning_period));
  return b.get();
}

// Settings that a load and a save give back byte for byte: every e-signature text present and
// the prompts not empty (a load fills those), every value away from its default.
inline SettingsStreamFields EveryFieldSet() {
  SettingsStreamFields f;
  f.provider = 1;
  f.auto_login = -1;
  f.clear_previous = -1;
  f.approval_level = 2;
  f.approval_prompt = u"Sign for the change";
  f.audit_list1 = u"Reviewed\r\nTested\r\n";
  f.audit_list2 = u"";
  f.checkin_comment = -1;
  f.plant_areas = u"North\r\nSouth\r\n";
  f.lock_out_timeout = 15;
  f.lock_out_speed = 3;
  f.lock_out_text = u"Locked";
  f.min_password_length = 6;
  f.esig_type = 1;
  f.verify_prompt = u"Verify the change";
  f.esig_status = 1;
  f.warning_period = 14;
  return f;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
