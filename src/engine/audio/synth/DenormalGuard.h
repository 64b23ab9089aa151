#pragma once
// While it lives, the calling thread's float unit flushes denormal numbers to zero. Decaying
// envelopes and filter states otherwise sink into denormals, which are a hundred times slower.
// Restores the previous mode on destruction. No effect where the CPU has no such switch.
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define KX_DENORMAL_GUARD_SSE 1
#endif

namespace kx::dsp {

class DenormalGuard {
public:
    DenormalGuard() {
#ifdef KX_DENORMAL_GUARD_SSE
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040u);  // flush-to-zero and denormals-are-zero
#endif
    }
    ~DenormalGuard() {
#ifdef KX_DENORMAL_GUARD_SSE
        _mm_setcsr(saved_);
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned saved_ = 0;
};

}  // namespace kx::dsp
