/*
 * Checks stream files before an import by committing them into a throwaway store in a fresh
 * temporary folder and starting the extension's manager over it. FindUnreadableStream loads the
 * home registry and makes the folder. FindUnreadableStreamIn then commits growing prefixes of the
 * streams and, after each commit, asks LoadThroughManager whether a freshly started manager's
 * readers reported damage. The first damaged load names the stream it added last.
 */
#include "apps/gatrix-host/import_check.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "apps/gatrix-host/data_set_files.h"
#include "apps/gatrix-host/home_registry.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/manager_status.h"
#include "apps/gatrix-host/result_text.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_extension.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/storage/stream.h"
#include "platform/system/drive_paths.h"

namespace {

// Transacted, so the streams written to the document become a version only at Commit; STGM_CREATE
// overwrites a document of the same name.
constexpr DWORD kCreateDocumentMode =
    STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READWRITE | STGM_CREATE;
constexpr DWORD kCreateStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_CREATE;
constexpr LONG kLoggedInOnline = 2;

// A folder of its own below the system's temporary folder, removed with all it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) return;
    std::string pattern = (base / "gatrix-import-XXXXXX").string();
    // mkdtemp rewrites the Xs in place, so on success pattern is the folder it made. On any
    // failure path_ stays empty, which FindUnreadableStream reports as having no folder.
    if (mkdtemp(pattern.data()) != nullptr) path_ = std::move(pattern);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Commits the first `count` of `streams` as a new version of the data set, through the store
// interface the manager itself uses.
HRESULT CommitFirstStreams(GdxLocal* local, const std::vector<StoredStream>& streams,
                           size_t count) {
  ComPtr<IGdxStorageDocument> document;
  if (HRESULT hr = local->CreateDocument(BstrFromUtf8(kDataSetFolder).Get(),
                                         BstrFromUtf8(kDataSetDocument).Get(), kCreateDocumentMode,
                                         document.GetAddressOf());
      FAILED(hr) || !document) {
    return FAILED(hr) ? hr : E_FAIL;
  }
  for (size_t i = 0; i < count; ++i) {
    ComPtr<IStream> stream;
    if (HRESULT hr = document->CreateStream(BstrFromUtf8(streams[i].name).Get(), kCreateStreamMode,
                                            stream.GetAddressOf());
        FAILED(hr) || !stream) {
      return FAILED(hr) ? hr : E_FAIL;
    }
    const std::vector<uint8_t>& data = streams[i].data;
    // An empty stream is still created, so the version holds all `count` names; only the write is
    // skipped.
    if (data.empty()) continue;
    ULONG written = 0;
    if (HRESULT hr = stream->Write(data.data(), static_cast<ULONG>(data.size()), &written);
        FAILED(hr) || written != data.size()) {
      return FAILED(hr) ? hr : STG_E_WRITEFAULT;
    }
  }
  return document->Commit(0);
}

// Starts a stand-alone manager over the store as a host's login check does (no user
// interface, nothing saved at its shut-down) and answers whether its readers reported damage;
// false with a message when it did not start.
bool LoadThroughManager(const GdxLocalOptions& local_options, bool* damaged, std::string* error) {
  ComPtr<GdxLocal> local;
  if (HRESULT hr = GdxLocal::Create(local_options, &local); FAILED(hr)) {
    *error = "cannot create the login object of the check: " + ResultText(hr);
    return false;
  }
  ComPtr<IUnknown> manager;
  // The manager is registered as the extension of the check's own login object, so it reads the
  // temporary store named in local_options and not the home's.
  HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                manager.ReleaseAndGetVoidAddress());
  ComPtr<IGdxExtensionNoTQ> extension;
  if (SUCCEEDED(hr) && FAILED(ComQuery(manager.Get(), &extension))) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) {
    local->AddExtension(CLSID_ZARGatrix, manager.Get());
    hr = extension->Initialize(static_cast<IGdxConnect*>(local.Get()));
  }
  // Shut down whatever happened; damage is asked of the manager afterwards, and only when it was
  // created.
  local->Shutdown();
  // Damage does not stop a start-up: the readers report it and the lists keep what they read.
  *damaged = manager && ManagerFoundDamage(manager.Get());
  if (*damaged) return true;
  // Without damage, anything but S_OK fails the check. A failure code gives its text, and any
  // other success code is told as a manager that started inactive.
  if (hr != S_OK) {
    *error = "the extension did not read the streams: " +
             (FAILED(hr) ? ResultText(hr) : std::string("the manager started inactive"));
    return false;
  }
  return true;
}

bool FindUnreadableStreamIn(const std::string& folder, const HostOptions& options,
                            const std::vector<StoredStream>& streams, std::string* unreadable,
                            std::string* error) {
  GdxLocalOptions local_options;
  local_options.home = folder;
  local_options.user = options.user;
  local_options.machine = HostMachineName();
  // The check logs in as online, with this machine as its own server and with auditing off for its
  // login objects.
  local_options.login_state = kLoggedInOnline;
  local_options.server = local_options.machine;
  local_options.audit_enabled = false;
  ComPtr<GdxLocal> writer;
  if (HRESULT hr = GdxLocal::Create(local_options, &writer); FAILED(hr)) {
    *error = "cannot create the login object of the check: " + ResultText(hr);
    return false;
  }
  bool ok = true;
  // Each pass commits one more stream and loads again; the loop stops at the first damage or
  // failure. With four streams and damage first seen when count is 3, `*unreadable` is streams[2],
  // the stream just added.
  for (size_t count = 1; count <= streams.size() && ok && unreadable->empty(); ++count) {
    if (HRESULT hr = CommitFirstStreams(writer.Get(), streams, count); FAILED(hr)) {
      *error = "cannot write the temporary store of the check: " + ResultText(hr);
      ok = false;
      break;
    }
    bool damaged = false;
    ok = LoadThroughManager(local_options, &damaged, error);
    if (ok && damaged) *unreadable = streams[count - 1].name;
  }
  writer->Shutdown();
  return ok;
}

}  // namespace

bool FindUnreadableStream(const HostOptions& options, const std::vector<StoredStream>& streams,
                          std::string* unreadable, std::string* error) {
  // Cleared first, so that true with an empty name means every prefix read whole.
  unreadable->clear();
  if (!LoadHomeRegistry(options, RegistrationKept::kInMemory, error)) return false;
  bool ok = false;
  {
    TemporaryFolder folder;
    if (folder.path().empty()) {
      *error = "cannot create a temporary folder for the check";
      return false;
    }
    ok = FindUnreadableStreamIn(folder.path(), options, streams, unreadable, error);
  }
  CoFreeUnusedLibraries();
  return ok;
}
