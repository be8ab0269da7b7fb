// Points where the test build of the host can be made to die in the middle of a save, so the
// tests can show that the store keeps the last committed data set whatever moment a crash hits.
// Only a build with GATRIX_TEST_HOOKS (the copy of the host linked into the tests) has them;
// everywhere else they compile to nothing and the variable below is never read.
#pragma once

// GATRIX_TEST_KILL_AFTER_STREAM_WRITES=N: the process raises SIGKILL after the N-th stream
// write of a document (counted from the document's creation): each write into one of its
// streams, and each stream the commit writes into the store file. A check-in and an undo count
// from their start, each statement that moves or drops a document's streams.
inline constexpr const char* kKillAfterStreamWritesVariable = "GATRIX_TEST_KILL_AFTER_STREAM_WRITES";

#if defined(GATRIX_TEST_HOOKS)
void StartStreamWriteCountForTests();
void CountStreamWriteForTests();
#else
inline void StartStreamWriteCountForTests() {}
inline void CountStreamWriteForTests() {}
#endif
