/*
 * Runs a project command inside the host framework. RunOnProject opens the store as the logged-in
 * user and finds the project by key. RunOpened then reads the project's store item; for a changing
 * command it also begins the item change and creates a working document. OpenProject shows a
 * ProjectNode carrying the project's name, with a Groups node manager below it, restored from the
 * item's groups stream. After the job succeeds on a changing command, the groups are saved while
 * the node is still open, committed once it has closed, and the change is ended last.
 */
#include "apps/gatrix-host/project_session.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/item_change.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/framework.h"
#include "host/store_project.h"
#include "hostapi/gdx_storage.h"
#include "hostapi/navigator_node.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/utf.h"
#include "platform/com/connection_point.h"
#include "platform/com/runtime.h"
#include "platform/storage/memory_stream.h"

namespace {

// The project as the host shows it: a node of its own that only carries the project's name.
class ProjectNode final
    : public ComObject<ProjectNode, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>> {
 public:
  // Shown as the node's name; Open fills it from the project's name.
  std::u16string label;
  // Zero until the navigator assigns one through SetNodeID; Close removes the node only when it is
  // nonzero.
  LONG id = 0;

  // No type information is offered, so every other IDispatch call answers E_NOTIMPL.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT GetTabID(LONG* tab) override { return Put(kProjectTab, tab); }
  HRESULT GetImageList(LONG* first_image) override { return Put(0, first_image); }
  HRESULT GetImageIndex(LONG* image) override { return Put(0, image); }
  // A null BSTR counts as out of memory only when the label is not empty.
  HRESULT GetName(BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return *name != nullptr || label.empty() ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetParentNodeID(LONG* parent_id) override { return Put(0, parent_id); }
  HRESULT GetNodeID(LONG* node_id) override { return Put(id, node_id); }
  HRESULT SetNodeID(LONG node_id) override {
    id = node_id;
    return S_OK;
  }
  // Always claims children, since Open adds the Groups node below this node's id.
  HRESULT HasChildren(LONG* has_children) override { return Put(1, has_children); }

 private:
  // Shared by the LONG getters: E_POINTER on a null out pointer, otherwise the value is stored.
  static HRESULT Put(LONG value, LONG* out) {
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
  }
};

// The host's listener on the Groups node: it lets every group go that a person removes.
class GroupsEvents final : public ComObject<GroupsEvents, IZARACGroupNodeMgrEvents> {
 public:
  HRESULT OnGroupAdded(LONG, LONG, IZARACGroupObj*) override { return S_OK; }
  // Answers S_OK for every group, so no removal is ever held back by the host.
  HRESULT CanDeleteGroup(LONG, LONG, IZARACGroupObj*) override { return S_OK; }
  HRESULT OnGroupSelected(LONG, LONG) override { return S_OK; }
};

// The project's store item as the command found it.
struct ProjectItem {
  bool committed = false;  // a document is there to load
  LONG state = kGdxNotCheckedOut;
  // Filled by CreateDocument only for a changing command; Commit passes it back as the version the
  // commit builds on.
  int64_t base_version = 0;
  // The committed streams, read only when `committed`; Commit copies them and replaces or appends
  // the groups stream.
  std::vector<StoredStream> streams;
};

void Fail(const ProjectCommand& command, const std::string& what, HRESULT hr) {
  std::fprintf(stderr, "gatrix-host: %s: %s: %s\n", command.name, what.c_str(),
               ResultText(hr).c_str());
}

// Reads the item, for a change under the item's check-out rules (`change` begun); false after
// a message.
bool AcquireItem(ProjectStore& store, ItemChange& change, const ProjectCommand& command,
                 const HostProject& project, ProjectItem* item) {
  // Only a changing command begins the change; a read-only one reads the item as it stands.
  if (command.changes && !change.Begin(command.name, "the project " + EscapeField(project.key))) {
    return false;
  }
  StoreItemRecord record;
  const HRESULT found = store.FindItem(kProjectsFolder, project.key, &record);
  // A missing item is no error: the project simply has no data yet and starts from the default
  // groups.
  if (FAILED(found) && found != GDX_E_ITEMNOTFOUND) {
    Fail(command, "the project's data cannot be read", found);
    return false;
  }
  const bool exists = SUCCEEDED(found);
  item->state = exists ? store.CheckOutStateOf(record) : kGdxNotCheckedOut;
  // An existing record whose seen version is zero also counts as having no committed document.
  item->committed = exists && store.VersionSeenBy(record) != 0;
  if (item->committed) {
    int64_t version = 0;
    if (HRESULT hr = store.OpenDocument(kProjectsFolder, project.key, false, &item->streams,
                                        &version);
        FAILED(hr)) {
      Fail(command, "the project's data cannot be read", hr);
      return false;
    }
  }
  // A changing command also creates the working document here; its base version is what Commit
  // later commits against.
  if (!command.changes) return true;
  if (HRESULT hr = store.CreateDocument(kProjectsFolder, project.key, false, &item->base_version);
      FAILED(hr)) {
    Fail(command, "the project's data cannot be written", hr);
    return false;
  }
  return true;
}

const StoredStream* GroupsStreamOf(const ProjectItem& item) {
  for (const StoredStream& stream : item.streams) {
    // Both names pass through FoldStoreName, so the match is made on the folded forms.
    if (FoldStoreName(stream.name) == FoldStoreName(kProjectGroupsStream)) return &stream;
  }
  return nullptr;
}

// Restores the Groups node from the item; a project without data starts with the defaults.
HRESULT RestoreGroups(IZARACGroupNodeMgr* groups, const ProjectItem& item) {
  // Only an item without committed data gets the defaults; a committed item lacking the groups
  // stream is loaded from an empty stream instead.
  if (!item.committed) return groups->CreateDefaultGroups();
  const StoredStream* stored = GroupsStreamOf(item);
  ComPtr<IStream> stream;
  const std::vector<uint8_t> none;
  const std::vector<uint8_t>& bytes = stored != nullptr ? stored->data : none;
  if (HRESULT hr = CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  ComPtr<IPersistStream> persist;
  if (HRESULT hr = ComQuery(groups, &persist); FAILED(hr)) return hr;
  return persist->Load(stream.Get());
}

HRESULT SaveGroups(IZARACGroupNodeMgr* groups, std::vector<uint8_t>* bytes) {
  ComPtr<IPersistStream> persist;
  if (HRESULT hr = ComQuery(groups, &persist); FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  if (HRESULT hr = CreateMemoryStream(nullptr, 0, stream.GetAddressOf()); FAILED(hr)) return hr;
  // TRUE asks the manager to clear its dirty state once the save succeeds.
  if (HRESULT hr = persist->Save(stream.Get(), TRUE); FAILED(hr)) return hr;
  return GetMemoryStreamBytes(stream.Get(), bytes);
}

// The Groups node and the project's node, from creation to shut-down.
class OpenProject {
 public:
  // Keeps references to `view` and `command`, so both must outlive the object; RunOpened holds
  // them for the whole inner block.
  OpenProject(FrameworkView& view, const ProjectCommand& command) : view_(view), command_(command) {}
  // Closing on destruction undoes whatever a failed Open had already set up, whichever step it
  // stopped at.
  ~OpenProject() { Close(); }
  OpenProject(const OpenProject&) = delete;
  OpenProject& operator=(const OpenProject&) = delete;

  // The order is needed. The project node must be in the navigator before the Groups node is added
  // under its id. The manager must be initialized before groups are restored or its check-out
  // state is set.
  bool Open(const HostProject& project, const ProjectItem& item) {
    Framework* framework = CurrentFramework();
    if (framework == nullptr) return false;
    HRESULT hr = ProjectNode::CreateObject(&node_);
    if (SUCCEEDED(hr)) {
      node_->label = Utf8ToUtf16(project.name);
      hr = view_.navigator.AddNode(static_cast<IZARNavigatorNode*>(node_.Get()));
    }
    if (FAILED(hr)) {
      Fail(command_, "the project's node cannot be shown", hr);
      return false;
    }
    hr = CoCreateInstance(CLSID_ZARACGroupNodeMgr, nullptr, CLSCTX_INPROC_SERVER,
                          IidOf<IZARACGroupNodeMgr>(), groups_.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      Fail(command_, "the project's Groups node cannot be created", hr);
      return false;
    }
    hr = groups_->Initialize(framework->sink(),
                             static_cast<IZARNavigatorTree2*>(&view_.navigator));
    if (FAILED(hr)) {
      Fail(command_, "the project's Groups node did not start", hr);
      return false;
    }
    // From here on Shutdown is owed; a manager that failed Initialize is released without it.
    initialized_ = true;
    if (hr = RestoreGroups(groups_.Get(), item); FAILED(hr)) {
      Fail(command_, "the project's groups cannot be loaded", hr);
      return false;
    }
    groups_->SetCheckoutStatus(item.state);
    ComPtr<IConnectionPointContainer> container;
    ComPtr<GroupsEvents> events;
    hr = ComQuery(groups_.Get(), &container);
    if (SUCCEEDED(hr)) {
      hr = container->FindConnectionPoint(IidOf<IZARACGroupNodeMgrEvents>(),
                                          point_.GetAddressOf());
    }
    if (SUCCEEDED(hr)) hr = GroupsEvents::CreateObject(&events);
    if (SUCCEEDED(hr)) hr = point_->Advise(static_cast<IZARACGroupNodeMgrEvents*>(events.Get()),
                                           &cookie_);
    // Dropping `point_` keeps Close from calling Unadvise with a cookie that was never given.
    if (FAILED(hr)) {
      point_.Reset();
      Fail(command_, "the project's Groups node takes no listener", hr);
      return false;
    }
    if (hr = groups_->AddToNavigator(1, kProjectTab, node_->id); FAILED(hr)) {
      Fail(command_, "the project's Groups node cannot be shown", hr);
      return false;
    }
    // The Groups node's own id is found among the project node's children by the interface it
    // answers; zero makes Open fail.
    groups_node_ = FindNodeAnswering(view_.navigator, kProjectTab, node_->id,
                                     IidOf<IZARACGroupNodeMgr>());
    return groups_node_ != 0;
  }

  IZARACGroupNodeMgr* groups() const { return groups_.Get(); }
  LONG groups_node() const { return groups_node_; }

  // Undoes Open in reverse: listener, manager, then project node. Each step tests what exists and
  // resets it, so a second call finds nothing left to undo.
  void Close() {
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    if (groups_ && initialized_) groups_->Shutdown();
    groups_.Reset();
    if (node_ && node_->id != 0) view_.navigator.RemoveNode(kProjectTab, node_->id);
    node_.Reset();
  }

 private:
  FrameworkView& view_;
  const ProjectCommand& command_;
  ComPtr<ProjectNode> node_;
  ComPtr<IZARACGroupNodeMgr> groups_;
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
  bool initialized_ = false;
  LONG groups_node_ = 0;
};

// Commits the saved groups into the item: checked in at once in a one-step change, into the
// working document of a check-out the user held before.
int Commit(ProjectStore& store, const ProjectCommand& command, const HostProject& project,
           ProjectItem& item, const std::vector<uint8_t>& bytes) {
  // The item's other streams are kept as they were.
  std::vector<StoredStream> streams = item.streams;
  // The found pointer's offset in `item.streams` gives the same index in the copy.
  if (const StoredStream* stored = GroupsStreamOf(item)) {
    streams[static_cast<size_t>(stored - item.streams.data())].data = bytes;
  } else {
    streams.push_back({kProjectGroupsStream, bytes});
  }
  int64_t version = 0;
  if (HRESULT hr = store.CommitDocument(kProjectsFolder, project.key, item.base_version, streams,
                                        &version);
      FAILED(hr)) {
    Fail(command, "the project's groups were not committed", hr);
    return kExitFailed;
  }
  item.committed = true;
  return kExitDone;
}

// The item change is ended whenever AcquireItem succeeded, whatever the job's exit code. The
// framework nodes are gone before Commit writes to the store.
int RunOpened(FrameworkView& framework_view, GdxLocal& local, const ProjectCommand& command,
              const HostProject& project, const ProjectJob& job) {
  ProjectStore& store = local.store();
  ItemChange change(static_cast<IGdxConnect*>(&local), Utf8ToUtf16(kProjectsFolder),
                    Utf8ToUtf16(project.key));
  ProjectItem item;
  if (!AcquireItem(store, change, command, project, &item)) return kExitFailed;
  int exit_code = kExitFailed;
  std::vector<uint8_t> bytes;
  {
    // A copy set to the project tab, leaving the caller's view unchanged.
    FrameworkView view = framework_view;
    view.tab = kProjectTab;
    OpenProject opened(view, command);
    if (opened.Open(project, item)) {
      ProjectView project_view{view, project, opened.groups(), opened.groups_node()};
      exit_code = job(project_view);
      // Groups are saved only after a successful job, and while the manager is still open.
      if (exit_code == kExitDone && command.changes) {
        if (HRESULT hr = SaveGroups(opened.groups(), &bytes); FAILED(hr)) {
          Fail(command, "the project's groups cannot be saved", hr);
          exit_code = kExitFailed;
        }
      }
    }
  }
  if (command.changes && exit_code == kExitDone) {
    exit_code = Commit(store, command, project, item, bytes);
  }
  change.End();
  return exit_code;
}

}  // namespace

// Group nodes are the Groups node's children on the project tab that answer IZARACGroupNode.
std::vector<LONG> ProjectGroupNodes(ProjectView& view) {
  return ChildrenAnswering(view.framework.navigator, kProjectTab, view.groups_node,
                           IidOf<IZARACGroupNode>());
}

int RunOnProject(const HostOptions& options, const ProjectCommand& command, const std::string& key,
                 const ProjectJob& job) {
  return RunInFramework(options, {command.name, command.changes, false},
                        [&](FrameworkView& view) {
    ComPtr<GdxLocal> local;
    // The store is opened for writing only when the command changes data.
    if (!OpenStoreAsLoggedIn(options, command.changes ? StoreUse::kWrite : StoreUse::kRead,
                             &local)) {
      return kExitFailed;
    }
    HostProject project;
    int exit_code = kExitFailed;
    const HRESULT found = local->projects().FindProject(key, &project);
    if (FAILED(found)) {
      Fail(command, "the projects cannot be read", found);
    } else if (found != S_OK) {
      std::fprintf(stderr, "gatrix-host: %s: no project has the key %s\n", command.name,
                   EscapeField(key).c_str());
    } else {
      exit_code = RunOpened(view, *local.Get(), command, project, job);
    }
    // Reached on every path once the store is open, after RunOpened has returned.
    local->Shutdown();
    return exit_code;
  });
}
