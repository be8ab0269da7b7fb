// A command reads the whole data set into many small objects, and on a large one it spends much
// of its time taking fresh 4 KiB pages from the kernel, one fault each. On transparent huge pages
// the C library's heap takes a five-hundredth of those faults.
#pragma once

// Whether the heap is the C library's: a sanitizer's allocator reads no tunables.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kHeapIsTheCLibrarys = false;
#elif defined(__has_feature)
inline constexpr bool kHeapIsTheCLibrarys = !__has_feature(address_sanitizer);
#else
inline constexpr bool kHeapIsTheCLibrarys = true;
#endif

// Starts this program again in place, with the same arguments and descriptors, with the C
// library's heap on transparent huge pages (its `glibc.malloc.hugetlb` tunable). Returns, leaving
// everything as it was, when the environment names that tunable already (as the program started
// again does, and as anyone may to choose otherwise), when the C library does not read it, or when
// the program cannot be started again.
void RunOnHugePageHeap(char** argv);
