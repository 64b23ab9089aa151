// libFuzzer target for the section map parse: any bytes must give a record or a ContentError,
// never a crash, a hang or undefined behaviour. Not part of the CMake build; build and run it with
// fuzz/section_fuzz.sh [RUNS] (clang with libFuzzer, AddressSanitizer and UBSan), which seeds it
// with the shipped section maps. By hand:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -I/usr/include/utf8cpp \
//     -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL fuzz/section_fuzz.cpp src/level/Section.cpp \
//     src/level/MapProperties.cpp \
//     src/engine/json/*.cpp src/engine/core/*.cpp src/engine/routine/*.cpp src/engine/tween/*.cpp \
//     -o build/fuzz/section_fuzz
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Logger.h"
#include "level/ContentError.h"
#include "level/Section.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kx::Logger::SetSink([](kx::LogLevel, std::string_view) {});  // "NO STAR IN SECTION" for most inputs
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Inputs starting "@name\n" choose the resource name too, so the name rule is fuzzed as well.
    std::string name = "fuzz_1_01";
    std::string_view text = bytes;
    if (bytes.starts_with('@')) {
        const auto end = bytes.find('\n');
        if (end != std::string_view::npos && end <= 64) {
            name = std::string(bytes.substr(1, end - 1));
            text = bytes.substr(end + 1);
        }
    }
    try {
        Section section(TextAsset{name, std::string(text)});
        // Whatever parsed must be consistent: every placement carries the three fixed keys.
        for (const Placement& p : section.sectionObjects) {
            if (!p.Has(ObjectKey::index) || !p.Has(ObjectKey::posXYZ) || !p.Has(ObjectKey::rotation)) __builtin_trap();
        }
        section.DisactivateSection();
    } catch (const ContentError& e) {
        if (e.resource() != name) __builtin_trap();  // the error must name the resource
    }
    return 0;
}
