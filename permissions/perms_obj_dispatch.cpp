/*
 * Maps the nine dispids of IZARACPermsObj to the base's methods for late-bound callers. Name is
 * the only row with both a getter and a putter, and Clone is the only method that returns an
 * object.
 */
#include "permissions/perms_obj_dispatch.h"

DispatchEntries<PermsObjDispatch> PermsObjDispatch::DispatchMembers() {
  using D = DispatchOf<PermsObjDispatch>;
  using B = PermsObjDispatch;
  // Ids run from 1 to 9 in table order, and a row's id is the dispid that automation callers pass.
  static constexpr DispatchEntry<PermsObjDispatch> kTable[] = {
      {1, u"Initialize", nullptr, nullptr, D::Call<&B::Initialize>, VT_EMPTY},
      {2, u"Shutdown", nullptr, nullptr, D::Call<&B::Shutdown>, VT_EMPTY},
      {3, u"Name", D::Get<&B::get_Name>, D::Put<&B::put_Name>, nullptr, VT_BSTR},
      {4, u"Reset", nullptr, nullptr, D::Call<&B::Reset>, VT_EMPTY},
      {5, u"Clone", nullptr, nullptr, D::Call<&B::Clone>, VT_DISPATCH},
      {6, u"Merge", nullptr, nullptr, D::Call<&B::Merge>, VT_EMPTY},
      {7, u"ShowHelp", nullptr, nullptr, D::Call<&B::ShowHelp>, VT_EMPTY},
      {8, u"ShowCompanionHelp", nullptr, nullptr, D::Call<&B::ShowCompanionHelp>, VT_EMPTY},
      {9, u"ShowCompanionHelpProp", nullptr, nullptr, D::Call<&B::ShowCompanionHelpProp>, VT_EMPTY},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}
