// The host's manager extension and the audit settings it hands out: through them extensions
// learn whether auditing is on (it is, unless the host was started without it).
#pragma once

#include "hostapi/gdx_audit.h"
#include "platform/com/com_object.h"

class GdxAuditSettings final : public ComObject<GdxAuditSettings, IGdxAuditSettings> {
 public:
  static HRESULT Create(bool enabled, ComPtr<GdxAuditSettings>* settings);
  HRESULT GetAuditEnabled(LONG* enabled) override;

 private:
  bool enabled_ = true;
};

class GdxManagerExtension final : public ComObject<GdxManagerExtension, IGdxManagerExtension> {
 public:
  static HRESULT Create(bool audit_enabled, ComPtr<GdxManagerExtension>* extension);
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override;

 private:
  ComPtr<GdxAuditSettings> audit_settings_;
};
