// The host's signature record: each of its seven fields kept apart, as its own interface and a
// script reaching it by name see them, with the null string and embedded zero units kept.
#include <gtest/gtest.h>

#include <string>

#include "host/esignature_audit_record.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"

namespace host_test {
namespace {

using Record = IZARESignatureAuditProperties;
// Pairs a property's dispatch name with its getter and setter as pointers to members, so one loop
// can drive each of the seven fields the same way, both directly and by name.
struct Field {
  const char16_t* name;
  HRESULT (Record::*get)(BSTR*);
  HRESULT (Record::*put)(BSTR);
};
// The second test expects dispatch ids to rise in this order, and the first test reaches
// signee1Name directly as kFields[1].
constexpr Field kFields[] = {
    {u"VerifierComment", &Record::get_VerifierComment, &Record::put_VerifierComment},
    {u"signee1Name", &Record::get_signee1Name, &Record::put_signee1Name},
    {u"signee1ShortComment", &Record::get_signee1ShortComment, &Record::put_signee1ShortComment},
    {u"signee1LongComment", &Record::get_signee1LongComment, &Record::put_signee1LongComment},
    {u"signee2Name", &Record::get_signee2Name, &Record::put_signee2Name},
    {u"signee2ShortComment", &Record::get_signee2ShortComment, &Record::put_signee2ShortComment},
    {u"signee2LongComment", &Record::get_signee2LongComment, &Record::put_signee2LongComment},
};

// A null BSTR comes back as the text "(null)", so a null field and an empty string compare
// differently. A failing getter is only a non-fatal expectation here, so the caller still gets
// whatever was read.
std::u16string Get(Record* record, const Field& field) {
  Bstr value;
  EXPECT_EQ((record->*field.get)(value.Out()), S_OK);
  return value.IsNull() ? u"(null)" : std::u16string(value.View());
}

TEST(ESignatureAuditRecord, EachFieldKeepsItsOwnValue) {
  ComPtr<ESignatureAuditRecord> object;
  ASSERT_EQ(ESignatureAuditRecord::CreateObject(&object), S_OK);
  Record* record = object.Get();
  // A fresh record holds null in every field, not an empty string.
  for (const Field& field : kFields) EXPECT_EQ(Get(record, field), u"(null)") << Utf16ToUtf8(field.name);

  // Built with an explicit length of 3 so the zero unit survives. Appending each field's name
  // makes every stored value distinct, for example "a\0bsignee2Name", so a setter that writes into
  // the wrong field shows up as a mismatch.
  const std::u16string zero_unit(u"a\0b", 3);
  for (const Field& field : kFields) {
    ASSERT_EQ((record->*field.put)(Bstr(zero_unit + field.name).Get()), S_OK);
  }
  for (const Field& field : kFields) EXPECT_EQ(Get(record, field), zero_unit + field.name);

  // A null BSTR puts the field back to null. A null out pointer is refused with E_POINTER.
  ASSERT_EQ(record->put_signee1Name(nullptr), S_OK);
  EXPECT_EQ(Get(record, kFields[1]), u"(null)");
  EXPECT_EQ(record->get_signee2Name(nullptr), E_POINTER);
}

TEST(ESignatureAuditRecord, AScriptReachesTheFieldsByNameInTypeLibraryOrder) {
  ComPtr<ESignatureAuditRecord> object;
  ASSERT_EQ(ESignatureAuditRecord::CreateObject(&object), S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(ComQuery(static_cast<Record*>(object.Get()), &dispatch), S_OK);
  // Starting at 0 and requiring each id to be greater checks that every id is positive and rises
  // in table order.
  DISPID previous = 0;
  for (const Field& field : kFields) {
    SCOPED_TRACE(Utf16ToUtf8(field.name));
    LPOLESTR names[] = {const_cast<LPOLESTR>(field.name)};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_GT(id, previous);
    previous = id;

    Variant value;
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(field.name);
    // A property put names its single argument DISPID_PROPERTYPUT, so the DISPPARAMS carry one
    // argument and one named id.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{value.Get(), &put, 1, 1};
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                               nullptr),
              S_OK);
    // Reading through the record's own getter shows that the put by name reached the same field.
    EXPECT_EQ(Get(object.Get(), field), field.name);
    Variant got;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, got.Get(), nullptr,
                               nullptr),
              S_OK);
    ASSERT_EQ(got->vt, VT_BSTR);
    EXPECT_EQ(std::u16string(got->bstrVal), field.name);
  }
}

}  // namespace
}  // namespace host_test
