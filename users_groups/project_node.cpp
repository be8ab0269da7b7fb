/*
 * Helpers that pass a pop-up menu and help topics on to the host and return the host's result. A
 * null tree or help service gives E_FAIL.
 */
#include "users_groups/project_node.h"

HRESULT TrackProjectMenu(IZARNavigatorTree2* tree, IUnknown* target, HMENU menu, LONG x,
                         LONG y) {
  if (tree == nullptr) return E_FAIL;
  ComPtr<IZARNavigatorMenu> shown;
  // A tree without the menu interface returns the query's own failure.
  if (HRESULT hr = ComQuery(tree, &shown); FAILED(hr)) return hr;
  return shown->TrackPopupMenu(target, menu, x, y);
}

HRESULT ShowProjectCompanionTopic(IZARHelp* help, LONG topic) {
  if (help == nullptr) return E_FAIL;
  Bstr file(kCompanionHelpFile);
  return help->ShowCompanionTopic(file.Get(), topic);
}

HRESULT ShowProjectHelpTopic(IZARHelp* help, LONG topic) {
  if (help == nullptr) return E_FAIL;
  Bstr file(kCommandHelpFile);
  return help->ShowTopic(file.Get(), topic, 2);
}
