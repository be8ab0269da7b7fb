// ZARACPermsList: the Permissions node below a group. It holds one permission-set node per
// product area whose set class is registered, in the order of the permission-type table,
// answers which sets implement an area's interface, resets them, and reads and writes the
// group's permission records with the rules that keep older or damaged data sets usable.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_perms_node.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_load_outcome.h"
#include "platform/storage/stream.h"
#include "users_groups/com_node_link.h"
#include "users_groups/mergeable_sets.h"
#include "users_groups/navigator_node.h"

class ZARACPermsList final
    : public NavigatorNode<ZARACPermsList, IZARACPermsList, IZARACPermsList_Priv, IPersistStream,
                           Also<IPersistStream, IPersist>, IZARLoadOutcome>,
      public MergeableSets {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr uint32_t kVersion = 1;
  static constexpr LONG kCompanionTopic = 3300;

  ZARACPermsList();

  // IZARACPermsList_Priv (AddToNavigator, RemoveFromNavigator and RefreshNodes are the node
  // base's)
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                       IUnknown** perms) override;
  HRESULT Reset(eResetType type) override;
  HRESULT GetGroupName(BSTR* name) override;

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  // Leaves the dirty flag as it was.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARLoadOutcome
  HRESULT GetLoadOutcome(LONG* outcome) override;

  // MergeableSets
  const std::vector<IZARACPermsObj*>* SetsToMerge(const GUID& iid) override;

  // Internal entries nothing calls yet. 1 when a set node's name is `name` exactly, else 0.
  LONG HasSetNodeNamed(std::string_view name);
  // Takes the first node whose node class is `clsid` out of the navigator and the list: 1 when
  // one was removed, else 0.
  LONG RemoveSetNodeByClassId(REFCLSID clsid);

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 5; }
  bool IsListNode() const override { return true; }
  // The set nodes never change their labels: adding them once is enough.
  bool RefillsChildren() const override { return false; }
  bool HasContextMenu() const override { return false; }
  LONG CompanionTopic() override { return kCompanionTopic; }
  bool HandlesCommand(LONG command) const override { return command == kCommandHelp; }
  bool HasCommandText(LONG command) const override;
  NodeList ChildNodes() override;
  // Areas that are not installed keep their sets but are not shown.
  NodeList ShownChildren() override;
  void ShutdownParts() override;

 private:
  using SetNode = ComNodeLink<IZARACPerms_Priv>;

  void BuildSets(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions);
  // Reads the records that follow the count; the structure's stops end the load.
  HRESULT LoadRecords(IStream* stream, uint32_t count, IZARGatrix_Priv* manager,
                      int* custom_records);
  // The node whose set is of class `clsid`, or null.
  IZARACPerms_Priv* FindSetNode(REFCLSID clsid);
  // Tells the manager once per load; without one, the outcome says so.
  void MarkDamaged(IZARGatrix_Priv* manager);
  // Resets every set not read from the stream, as the administrators group's or as everyone's.
  void ResetUnloadedSets();
  // The sets that answer `iid`, as that interface, in list order. A set's interfaces never
  // change, so the walk over every set is made once per interface until the set nodes change;
  // a walk during which they changed is answered from `unkept`.
  const std::vector<ComPtr<IUnknown>>& SetsAnswering(const GUID& iid,
                                                     std::vector<ComPtr<IUnknown>>* unkept);
  void SetNodesChanged() { answering_.clear(); }

  struct Answering {
    GUID iid;
    std::vector<ComPtr<IUnknown>> sets;
    std::vector<IZARACPermsObj*> objects;  // the same sets, not counted again
  };

  std::vector<ComPtr<SetNode>> nodes_;
  std::vector<Answering> answering_;
  ComPtr<IUnknown> parent_;
  uint32_t version_ = kVersion;
  bool dirty_ = true;
  LONG outcome_ = kLoadOutcomeRead;
  bool damage_reported_ = false;
};
