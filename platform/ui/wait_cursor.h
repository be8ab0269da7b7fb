// The wait cursor that long operations raise for their scope. There is no pointer to change
// here, so the scope shows nothing; it exists so that code keeps its shape.
#pragma once

class CWaitCursor {
 public:
  CWaitCursor() = default;
  ~CWaitCursor() = default;
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}
};
