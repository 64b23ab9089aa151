// The remote settings reader: any text must load as some values or none, never crash, and every
// typed read of every key it holds (and of keys with built-in defaults) must return.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "profile/RSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The sink drops each message, so inputs that make the reader complain don't flood the
    // fuzzer's output.
    kx::Logger::SetSink([](kx::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kx::RemoteConfig config = kx::RemoteConfig::FromString(text, "fuzz");

    // These five are read for each input, even when the text yields no keys of its own.
    std::vector<std::string> keys = {"ReviveCost", "FreeChestRaw", "tm.UseServerTime", "tm.NtpServersA", "nums"};
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, so
    // this second parse, made just to learn the keys, cannot end the run.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // A valid array or bare number has no named keys; such inputs go on with the fixed list alone.
    if (!json.is_discarded() && json.is_object())
        for (const auto& [key, value] : json.items()) keys.push_back(key);

    RSettings::SetService(&config);
    for (const std::string& key : keys) {
        (void)config.GetInt(key);
        (void)config.GetFloat(key);
        (void)config.GetString(key);
        (void)config.GetBool(key);
        (void)RSettings::GetInt(key);
        (void)RSettings::GetFloat(key);
        (void)RSettings::GetBool(key);
        (void)RSettings::GetString(key);
        (void)RSettings::GetStringsArray(key);
        (void)RSettings::GetIntArray(key);
        // One negative index, the first element, and one past the end of a short list.
        for (int index : {-1, 0, 3}) {
            (void)RSettings::GetInt(key, index, true);
            (void)RSettings::GetFloat(key, index, false);
            (void)RSettings::GetString(key, index, true);
        }
    }
    // The service points at the local config, so it has to be cleared before that object dies on
    // return.
    RSettings::SetService(nullptr);
    return 0;
}
