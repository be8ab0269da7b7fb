// IZARGatrixProperties: the data set's settings object as the manager and the property
// inspector see it: methods first, then the properties in dispatch-id order. Dual; implemented
// by ZARGatrixProperties.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/inspector.h"
#include "platform/automation/idispatch.h"
#include "platform/automation/variant.h"

struct IZARGatrix;

// Dual interface, so its slots follow IDispatch's and the order of the members below is the binary
// layout its callers are built against. Moving or removing a member breaks those callers; a new
// one goes at the end.
struct IZARGatrixProperties : IDispatch {
  GATRIX_IID(0x4ADEEEF3, 0x2E28, 0x4C69, 0x8F, 0x86, 0x18, 0xA3, 0xF6, 0x3F, 0xD8, 0xE5);
  // Receives the manager, the property inspector, the login connection and the framework sink that
  // the object works with.
  virtual HRESULT Initialize(IZARGatrix* manager, IZARPropertyDispatch* inspector,
                             IGdxConnect* login, IZARFrameWorkSink* sink) = 0;
  virtual HRESULT GetApprovalPromptRawData(LONG prompt_number, BSTR* text) = 0;
  virtual HRESULT GetPlantAreaRawData(BSTR* text) = 0;
  // Answers the same three values, timeout, speed and text, that UpdateAutoLockOutParams takes.
  virtual HRESULT GetScreenSaverSetup(LONG* timeout, LONG* speed, BSTR* text) = 0;
  virtual HRESULT UpdateAutoLockOutParams(LONG timeout, LONG speed, BSTR text) = 0;
  virtual HRESULT RefreshGroups() = 0;
  virtual HRESULT get_ApprovalLevel(LONG* level) = 0;
  virtual HRESULT get_DefaultESigType(LONG* type) = 0;
  virtual HRESULT get_ApprovalAuditList1(BSTR* text) = 0;
  virtual HRESULT get_ApprovalAuditList2(BSTR* text) = 0;
  virtual HRESULT get_VerifyPrompt(BSTR* text) = 0;
  virtual HRESULT get_ApprovalPrompt(BSTR* text) = 0;
  virtual HRESULT AutoExpandESigProps() = 0;
  // Takes a property's dispatch id instead of a named getter and answers its value in a VARIANT.
  virtual HRESULT get_Property(LONG dispid, VARIANT* value) = 0;
  virtual HRESULT GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                          GUID* group_guid) = 0;
  // From here on each property is a getter and setter pair, getter first. The getters above this
  // line have no setter in this interface.
  virtual HRESULT get_SecurityProvider(LONG* provider) = 0;
  virtual HRESULT put_SecurityProvider(LONG provider) = 0;
  virtual HRESULT get_AutoLogin(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_AutoLogin(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ClearPreviousUserName(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ClearPreviousUserName(VARIANT_BOOL value) = 0;
  virtual HRESULT get_RequireCheckinComment(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_RequireCheckinComment(VARIANT_BOOL value) = 0;
  virtual HRESULT get_RequireCheckoutComment(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_RequireCheckoutComment(VARIANT_BOOL value) = 0;
  // Plant areas and auto lock-out each pass as one BSTR in both directions.
  virtual HRESULT get_PlantAreas(BSTR* text) = 0;
  virtual HRESULT put_PlantAreas(BSTR text) = 0;
  virtual HRESULT get_AutoLockOut(BSTR* text) = 0;
  virtual HRESULT put_AutoLockOut(BSTR text) = 0;
  virtual HRESULT get_MinPasswordLength(LONG* length) = 0;
  virtual HRESULT put_MinPasswordLength(LONG length) = 0;
  virtual HRESULT get_ESigStatus(LONG* status) = 0;
  virtual HRESULT put_ESigStatus(LONG status) = 0;
  // The e-signature properties travel as a VARIANT, taken by value in the setter, so the caller
  // decides what the VARIANT carries.
  virtual HRESULT get_ESigProperties(VARIANT* value) = 0;
  virtual HRESULT put_ESigProperties(VARIANT value) = 0;
  virtual HRESULT get_PwsdChgWarningPeriod(LONG* days) = 0;
  virtual HRESULT put_PwsdChgWarningPeriod(LONG days) = 0;
};
