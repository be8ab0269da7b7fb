/*
 * Keeps the installed presenter in an atomic pointer; while that pointer is null, GetPresenter
 * falls back to a NonePresenter built on first use.
 */
#include "platform/ui/presenter.h"

#include <atomic>

#include "platform/ui/none_presenter.h"

namespace {

std::atomic<Presenter*> g_presenter{nullptr};

Presenter& DefaultPresenter() {
  static NonePresenter presenter;
  return presenter;
}

}  // namespace

Presenter* SetPresenter(Presenter* presenter) { return g_presenter.exchange(presenter); }

Presenter& GetPresenter() {
  Presenter* presenter = g_presenter.load();
  return presenter ? *presenter : DefaultPresenter();
}
