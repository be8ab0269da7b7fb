// Arbitrary bytes as the host's store file: opening the data set and reading its streams must
// neither crash nor write to a file that is not a store, and a file that is not even a SQLite
// database must be refused as damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "host/gdx_local.h"

namespace {

// Each run gets a home folder of its own and removes it, whatever it returns, so a long run
// leaves nothing behind in /tmp; only a run that crashes keeps its folder, to be looked at.
class RunHome {
 public:
  RunHome() {
    char pattern[] = "/tmp/gatrix-fuzz-store-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path_ = pattern;
  }
  ~RunHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunHome(const RunHome&) = delete;
  RunHome& operator=(const RunHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const RunHome home;
  const std::string path = home.path() + "/store.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  GdxLocalOptions options;
  options.home = home.path();
  options.user = "fuzz";
  options.machine = "here";
  options.busy_timeout_ms = 0;
  ComPtr<GdxLocal> local;
  if (FAILED(GdxLocal::Create(options, &local))) std::abort();
  Bstr folder(u"Access Control Settings"), name(u"Settings");
  ComPtr<IGdxStorageDocument> document;
  const HRESULT hr =
      local->OpenDocument(folder.Get(), name.Get(), 0x10042, 1, document.GetAddressOf());
  if (SUCCEEDED(hr)) {
    for (const char16_t* stream_name : {u"Groups", u"Users", u"ACProperties", u"Workstations"}) {
      ComPtr<IStream> stream;
      Bstr text(stream_name);
      if (document->OpenStream(text.Get(), 0x12, stream.GetAddressOf()) != S_OK) continue;
      uint8_t buffer[256];
      ULONG read = 0;
      while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read != 0) {
      }
    }
  }
  document.Reset();
  local.Reset();

  static const char kHeader[] = "SQLite format 3";
  const bool sqlite_file =
      size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0;
  if (size != 0 && !sqlite_file) {
    if (hr != STG_E_DOCFILECORRUPT) std::abort();
    if (ReadAll(path) != bytes) std::abort();
  }
  return 0;
}
