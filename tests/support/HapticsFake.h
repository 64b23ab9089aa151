#pragma once
// Haptics for tests: keeps every pattern asked for while `supported`, feels nothing.
#include <vector>

#include "engine/services/haptics/Haptics.h"

namespace kx {

class HapticsFake final : public IHaptics {
public:
    bool IsSupported() override {
        ++supportQueries;
        return supported;
    }
    void Play(const HapticPattern& pattern) override {
        if (supported) played.push_back(pattern);
    }

    bool supported = true;
    std::vector<HapticPattern> played;  // in order
    int supportQueries = 0;
};

}  // namespace kx
