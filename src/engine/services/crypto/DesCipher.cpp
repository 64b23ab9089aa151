#include "engine/services/crypto/DesCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <utf8.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/Logger.h"

namespace kx {
namespace {

// Exact nettle_cipher_func signatures, so CBC never calls through a cast function pointer.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

DesCipher::DesCipher(std::string_view key, std::string_view iv) {
    if (key.size() != DES_KEY_SIZE)
        throw std::invalid_argument("DesCipher: the key must be 8 bytes, got " + std::to_string(key.size()));
    if (iv.size() != DES_BLOCK_SIZE)
        throw std::invalid_argument("DesCipher: the IV must be 8 bytes, got " + std::to_string(iv.size()));
    // des_set_key fills in the schedule even for a weak key; only its result tells.
    if (des_set_key(&ctx_, reinterpret_cast<const std::uint8_t*>(key.data())) != 1)
        throw std::invalid_argument("DesCipher: the key is a weak or semi-weak DES key; choose another");
    std::memcpy(iv_, iv.data(), DES_BLOCK_SIZE);
}

std::optional<DesCipher> DesCipher::Create(std::string_view key, std::string_view iv) {
    try {
        return DesCipher(key, iv);
    } catch (const std::invalid_argument& e) {
        Logger::Error(e.what());
        return std::nullopt;
    }
}

std::string DesCipher::Encrypt(std::string_view utf8) const {
    std::vector<std::uint16_t> units;
    if (!utf8::is_valid(utf8.begin(), utf8.end())) {
        Logger::Error("DesCipher: refusing to encrypt text that is not valid UTF-8");
        return {};
    }
    utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(units));

    // Little-endian by hand: the bytes on the wire must not depend on this machine.
    std::size_t plainSize = units.size() * 2;
    std::size_t pad = DES_BLOCK_SIZE - plainSize % DES_BLOCK_SIZE;  // 1..8, a full block when even
    std::vector<std::uint8_t> buffer(plainSize + pad, static_cast<std::uint8_t>(pad));
    for (std::size_t i = 0; i < units.size(); ++i) {
        buffer[2 * i] = static_cast<std::uint8_t>(units[i] & 0xff);
        buffer[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }

    EncryptBlocksInPlace(buffer);

    std::string out(BASE64_ENCODE_RAW_LENGTH(buffer.size()), '\0');
    base64_encode_raw(out.data(), buffer.size(), buffer.data());
    return out;
}

bool DesCipher::EncryptBlocksInPlace(std::span<std::uint8_t> data) const {
    if (data.size() % DES_BLOCK_SIZE != 0) return false;
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::memcpy(iv, iv_, sizeof iv);  // cbc_encrypt advances the IV it is given
    cbc_encrypt(&ctx_, EncryptBlocks, DES_BLOCK_SIZE, iv, data.size(), data.data(), data.data());
    return true;
}

std::optional<std::string> DesCipher::Decrypt(std::string_view base64) const {
    base64_decode_ctx decoder;
    base64_decode_init(&decoder);
    // Scratch kept per thread: the profile is read on every screen change, and a read must not
    // reach the heap once the buffers have grown to the longest value.
    thread_local std::vector<std::uint8_t> bytes;
    thread_local std::vector<std::uint16_t> units;
    bytes.assign(BASE64_DECODE_LENGTH(base64.size()) + 1, 0);
    std::size_t length = bytes.size();
    if (!base64_decode_update(&decoder, &length, bytes.data(), base64.size(), base64.data()) ||
        !base64_decode_final(&decoder))
        return std::nullopt;
    if (length == 0 || length % DES_BLOCK_SIZE != 0) return std::nullopt;
    bytes.resize(length);

    std::uint8_t iv[DES_BLOCK_SIZE];
    std::memcpy(iv, iv_, sizeof iv);
    cbc_decrypt(&ctx_, DecryptBlocks, DES_BLOCK_SIZE, iv, bytes.size(), bytes.data(), bytes.data());

    std::uint8_t pad = bytes.back();
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = bytes.size() - pad; i < bytes.size(); ++i)
        if (bytes[i] != pad) return std::nullopt;
    bytes.resize(bytes.size() - pad);
    if (bytes.size() % 2 != 0) return std::nullopt;

    units.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    std::string out;
    try {
        utf8::utf16to8(units.begin(), units.end(), std::back_inserter(out));
    } catch (const utf8::exception&) {
        return std::nullopt;  // a lone surrogate
    }
    return out;
}

}  // namespace kx
