/*
 * Opens one library part for a command and tears it down in order. RunWithPart works inside the
 * framework session. It finds the part's record by name in a store opened for reading, takes the
 * storage from the current framework, and for a change begins the check-out of the part's item
 * before anything opens. RunOpenedPart then copies the committed data into a global block, creates
 * and initialises the part over the site, and runs the job. It releases the part's items, the
 * site's items and the block, and the item change ends last.
 */
#include "apps/gatrix-host/part_session.h"

#include <cstdio>

#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/item_change.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/framework.h"
#include "idl/gatrix_classes.h"
#include "platform/com/runtime.h"

namespace {

bool FindLibraryPart(const HostOptions& options, const char* command, const std::string& name,
                     LibraryPart* part) {
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return false;
  }
  const HRESULT hr = LibraryParts(local->store().database()).FindPart(name, part);
  local->Shutdown();
  // S_FALSE means no part has the name; only S_OK counts as found.
  if (hr == S_FALSE) {
    std::fprintf(stderr, "gatrix-host: %s: no part named %s\n", command,
                 QuotedField(name).c_str());
  } else if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", command, ResultText(hr).c_str());
  }
  return hr == S_OK;
}

// The part initialised over `site`, the job run, and every reference between part, items and
// site let go again.
int RunOpenedPart(const char* command, const LibraryPart& record, LibraryPartSite& site,
                  const PartJob& job) {
  std::vector<uint8_t> block;
  HRESULT hr = site.ReadPartData(&block);
  HGLOBAL data = nullptr;
  // The part takes its data as an HGLOBAL, so the stored bytes are copied into one; a failure here
  // stops before any part object exists.
  if (SUCCEEDED(hr)) hr = GlobalFromBytes(block, &data);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: cannot read the part's data: %s\n", command,
                 ResultText(hr).c_str());
    return kExitFailed;
  }
  int exit_code = kExitFailed;
  {
    ComPtr<IZARPart> part;
    hr = CoCreateInstance(CLSID_ZKACPartHelper, nullptr, CLSCTX_INPROC_SERVER, IidOf<IZARPart>(),
                          part.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: cannot create the part: %s\n", command,
                   ResultText(hr).c_str());
    } else {
      hr = part->Initialize(static_cast<LONG>(record.id), record.library, GUID_NULL, record.part,
                            0, static_cast<IZARPartSite*>(&site), 0, data);
      if (FAILED(hr)) {
        std::fprintf(stderr, "gatrix-host: %s: the part %s did not open: %s\n", command,
                     QuotedField(record.name).c_str(), ResultText(hr).c_str());
      } else {
        PartView view{record, part.Get(), site, data};
        exit_code = job(view);
      }
      // Items are released even when Initialize failed, while the part pointer is still held and
      // before the inner scope lets it go.
      part->ReleaseItems();
    }
  }
  // The site's items go after the part's, and the data block is freed only once the part pointer
  // is gone.
  site.ReleaseItems();
  GlobalFree(data);
  return exit_code;
}

}  // namespace

int RunWithPart(const HostOptions& options, const char* command, const std::string& part_name,
                bool change, const PartJob& job) {
  // The part is looked up once the user has logged in, and not for a change nobody may make.
  return RunInFramework(options, {command, change, false}, [&](FrameworkView&) {
    LibraryPart record;
    if (!FindLibraryPart(options, command, part_name, &record)) return kExitFailed;
    Framework* framework = CurrentFramework();
    ComPtr<IGdxStorage> storage;
    if (framework == nullptr || FAILED(ComQuery(framework->gdx_local(), &storage))) {
      std::fprintf(stderr, "gatrix-host: %s: the host has no library storage\n", command);
      return kExitFailed;
    }
    ItemChange item(storage.Get(), kLibraryPartFolder, LibraryPartItemName(record.library));
    const std::string what = "the part " + QuotedField(record.name);
    // When Begin refuses, nothing is opened; a read takes no check-out at all.
    if (change && !item.Begin(command, what)) return kExitFailed;
    ComPtr<LibraryPartSite> site;
    int exit_code = kExitFailed;
    if (HRESULT hr = LibraryPartSite::Create(storage.Get(), record, &site); FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", command, ResultText(hr).c_str());
    } else {
      exit_code = RunOpenedPart(command, record, *site.Get(), job);
    }
    // Runs whether or not the site was created, after the part has been torn down.
    item.End();
    return exit_code;
  });
}
