#pragma once
// DES-CBC with PKCS#7 padding over the UTF-16LE bytes of a text, carried as Base64 (standard
// alphabet, '=' padded). This is the wire format some services expect; with the key in the
// app settings it hides text from casual eyes and nothing more.
#include <nettle/des.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kx {

class DesCipher {
public:
    // `key` and `iv` are settings text whose UTF-8 bytes must number exactly 8 each (eight ASCII
    // characters). The key's parity bits are ignored, as DES does. Weak and semi-weak keys are
    // refused: with those, encrypting twice gives the plaintext back. Throws std::invalid_argument
    // (the message never holds the key); use Create to get an empty optional and a logged error.
    DesCipher(std::string_view key, std::string_view iv);
    static std::optional<DesCipher> Create(std::string_view key, std::string_view iv);

    // Text must be valid UTF-8; otherwise an error is logged and the result is empty (no real
    // ciphertext is empty: even "" encrypts to one block).
    std::string Encrypt(std::string_view utf8) const;
    // Empty on any fault: bad Base64 (whitespace is skipped), a length that is not a whole number
    // of blocks, bad padding, an odd byte count or invalid UTF-16 (a wrong key usually ends here).
    std::optional<std::string> Decrypt(std::string_view base64) const;

    // The bare block layer under Encrypt: DES-CBC in place from the configured IV, no padding.
    // `data` must be a whole number of 8-byte blocks (anything else is left untouched: false).
    bool EncryptBlocksInPlace(std::span<std::uint8_t> data) const;

private:
    des_ctx ctx_;
    std::uint8_t iv_[DES_BLOCK_SIZE];
};

}  // namespace kx
