#pragma once
// Counts every heap allocation of the program, the graphics driver's included: the program's own
// malloc family stands in for glibc's (an executable's symbols win over libc's for every library)
// and forwards to glibc's internal entry points. Include it in exactly one source of a benchmark
// program, and not with AllocationCounter.h (operator new reaches malloc and is counted here).
#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace bench {
inline std::atomic<long long> mallocs{0};         // every thread
inline thread_local long long threadMallocs = 0;  // this thread's (static TLS: no allocation to reach it)

inline void CountMalloc() {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    ++threadMallocs;
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t n) {
    bench::CountMalloc();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    bench::CountMalloc();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    bench::CountMalloc();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
    bench::CountMalloc();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    void* p = memalign(align, n);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}
