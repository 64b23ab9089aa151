// Opening a sealed preference value: any text must either open or be refused, never crash, and
// whatever opens must seal and open again to the same text. The typed readers then see it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Logger.h"
#include "engine/services/crypto/DesCipher.h"
#include "profile/ValueText.h"

namespace {

const kx::DesCipher& Cipher() {
    // A key for the fuzzer only: the game's own comes from the app settings.
    static const kx::DesCipher cipher("Fz8#kQ2w", "m3Vt!9pL");
    return cipher;
}

// Typed reads of an opened text, as the preference getters do them.
void ReadTyped(const std::string& text) {
    (void)ValueText::ToInt(text);
    (void)ValueText::ToFloat(text);
    (void)ValueText::ToBool(text);
    (void)ValueText::ToIntList(text, ',');
    (void)ValueText::Split(text, ';');
}

void Open(std::string_view sealed) {
    const auto text = Cipher().Decrypt(sealed);
    if (!text) return;
    const std::string again = Cipher().Encrypt(*text);
    if (again.empty() || Cipher().Decrypt(again) != *text) std::abort();
    ReadTyped(*text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kx::Logger::SetSink([](kx::LogLevel, std::string_view) {});
    return 0;
}

// First byte even: the rest is a stored text to open (a hand edit, a foreign value). Odd: the
// rest is a plain text that is sealed, must open to itself, and is then opened again with one
// byte of the sealed form changed (the first byte picks the place, the second the change).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        Open(rest);
        return 0;
    }
    std::string sealed = Cipher().Encrypt(rest);
    if (sealed.empty()) return 0;  // not UTF-8: refused with an error, nothing sealed
    if (Cipher().Decrypt(sealed) != rest) std::abort();
    const std::size_t at = (data[0] >> 1) % sealed.size();
    sealed[at] = static_cast<char>(sealed[at] ^ (size > 1 ? data[1] | 1 : 1));
    Open(sealed);
    return 0;
}
