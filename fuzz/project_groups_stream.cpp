// Loads arbitrary bytes as a project's "Groups" stream into the project's Groups node, set up in
// the host's real framework with a small manager holding four groups. Besides no crash and no
// leak: the list never holds more nodes than whole GUIDs follow the header, and a list that
// loaded saves a stream that loads again into a new node and saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "host/framework.h"
#include "host/framework_classes.h"
#include "platform/com/module_counts.h"
#include "tests/support/project_groups_doubles.h"
#include "users_groups/project_groups_node.h"

namespace {

using project_groups_test::FakeManager;
using project_groups_test::LocalDouble;

struct Host {
  ComPtr<FakeManager> manager;
  ComPtr<LocalDouble> local;
  std::unique_ptr<Framework> framework;
  std::vector<std::string> log;
};

Host& TheHost() {
  static Host* host = [] {
    auto* made = new Host;
    FuzzCheck(RegisterHostClasses() == S_OK);
    FuzzCheck(FakeManager::CreateObject(&made->manager) == S_OK);
    for (uint32_t n = 1; n <= 4; ++n) made->manager->Add(n, u"group");
    FuzzCheck(LocalDouble::CreateObject(&made->local) == S_OK);
    made->local->manager = made->manager;
    made->local->log = &made->log;
    FrameworkConfig config;
    config.gdx_local = static_cast<IGdxExtensions*>(made->local.Get());
    FuzzCheck(Framework::Create(config, &made->framework) == S_OK);
    return made;
  }();
  return *host;
}

ComPtr<ZARACGroupNodeMgr> NewNode(Host& host) {
  ComPtr<ZARACGroupNodeMgr> node;
  FuzzCheck(ZARACGroupNodeMgr::CreateObject(&node) == S_OK);
  FuzzCheck(node->Initialize(host.framework->sink(),
                             static_cast<IZARNavigatorTree2*>(host.framework->navigator())) ==
            S_OK);
  return node;
}

std::vector<uint8_t> SavedBytes(ZARACGroupNodeMgr* node) {
  ComPtr<IStream> out;
  FuzzCheck(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  FuzzCheck(SUCCEEDED(node->Save(out.Get(), TRUE)));
  std::vector<uint8_t> bytes;
  FuzzCheck(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

size_t NodeCount(ZARACGroupNodeMgr* node) {
  const std::vector<uint8_t> saved = SavedBytes(node);
  FuzzCheck(saved.size() >= 6 && (saved.size() - 6) % 16 == 0);
  return (saved.size() - 6) / 16;
}

HRESULT LoadBytes(ZARACGroupNodeMgr* node, const uint8_t* data, size_t size) {
  ComPtr<IStream> stream;
  FuzzCheck(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  return node->Load(stream.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareExtensionInProcess();
  Host& host = TheHost();
  const long objects = ThisModule().objects.load();
  const long platform_objects = PlatformModuleCounts().objects.load();
  {
    ComPtr<ZARACGroupNodeMgr> node = NewNode(host);
    const HRESULT loaded = LoadBytes(node.Get(), data, size);
    FuzzCheck(NodeCount(node.Get()) <= (size < 6 ? 0 : (size - 6) / 16));
    if (loaded == S_OK) {
      const std::vector<uint8_t> saved = SavedBytes(node.Get());
      ComPtr<ZARACGroupNodeMgr> again = NewNode(host);
      FuzzCheck(LoadBytes(again.Get(), saved.data(), saved.size()) == S_OK);
      FuzzCheck(SavedBytes(again.Get()) == saved);
      again->Shutdown();
    }
    node->Shutdown();
  }
  FuzzCheck(ThisModule().objects.load() == objects);
  FuzzCheck(PlatformModuleCounts().objects.load() == platform_objects);
  return 0;
}
