// An item of the project store as IGdxStorageItem. Every answer reads the store at the moment
// of the call, so a check-out state is never older than the question.
#pragma once

#include <memory>
#include <string>

#include "host/store_project.h"
#include "hostapi/gdx_storage.h"
#include "platform/com/com_object.h"

class StoreItem final : public ComObject<StoreItem, IGdxStorageItem> {
 public:
  static HRESULT Create(std::shared_ptr<ProjectStore> store, std::string folder, std::string name,
                        IGdxStorageItem** item);

  HRESULT GetFolder(BSTR* folder) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT GetVersion(LONG* version) override;
  HRESULT GetModified(DATE* when) override;
  HRESULT GetModifiedBy(BSTR* user) override;
  HRESULT GetCheckedInVersion(LONG* version) override;
  HRESULT Reserved9() override { return E_NOTIMPL; }
  HRESULT Reserved10() override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT Reserved14() override { return E_NOTIMPL; }
  HRESULT Reserved15() override { return E_NOTIMPL; }
  HRESULT Reserved16() override { return E_NOTIMPL; }
  HRESULT Reserved17() override { return E_NOTIMPL; }
  HRESULT Reserved18() override { return E_NOTIMPL; }
  HRESULT Reserved19() override { return E_NOTIMPL; }
  HRESULT Reserved20() override { return E_NOTIMPL; }
  HRESULT GetCheckOutState(LONG* state) override;
  HRESULT GetCheckOutUser(BSTR* user) override;
  HRESULT GetCheckOutMachine(BSTR* machine) override;

 private:
  HRESULT Read(StoreItemRecord* item);

  std::shared_ptr<ProjectStore> store_;
  std::string folder_;
  std::string name_;
};

// A new BSTR of UTF-8 text, null for empty text (the host's "has none").
HRESULT BstrOutFromUtf8(const std::string& text, BSTR* out);
