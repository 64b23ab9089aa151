#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Logger.h"
#include "engine/services/crypto/DesCipher.h"

namespace kx {
namespace {

// Made with: printf '%s' TEXT | iconv -f utf-8 -t utf-16le |
//   openssl enc -des-cbc -K 4b7837217152327a -iv 69762d303831352e -nosalt -provider legacy -provider default -base64 -A
constexpr const char* kKey = "Kx7!qR2z";
constexpr const char* kIv = "iv-0815.";

struct Known {
    const char* utf8;
    const char* base64;
};

// Empty text is one padding block; "abcd" is 8 UTF-16 bytes, so a whole block of padding
// follows; the last one has a surrogate pair and runs over several blocks.
const Known kKnown[] = {
    {"", "nciwmsaY1VM="},
    {"abcd", "x8zI1SkoWjjSBXUDBBn+/w=="},
    {"Höhe 9½ — 🚀 über 1000 m!", "by/EXlFujk6ZXnbXvrQ7xR0n3B5PGAfVKhiGV04JNxA4odZGddMZG/TRc690hPt1wycpFyDv8fU="},
};

TEST(DesCipher, MatchesOpenSslBothWays) {
    DesCipher cipher(kKey, kIv);
    for (const auto& k : kKnown) {
        EXPECT_EQ(cipher.Encrypt(k.utf8), k.base64) << k.utf8;
        EXPECT_EQ(cipher.Decrypt(k.base64), std::optional<std::string>(k.utf8)) << k.base64;
    }
}

TEST(DesCipher, BlockLayerMatchesTheCbcExampleOfFips81) {
    const DesCipher cipher("\x01\x23\x45\x67\x89\xab\xcd\xef", "\x12\x34\x56\x78\x90\xab\xcd\xef");
    const std::string text = "Now is the time for all ";
    std::vector<std::uint8_t> data(text.begin(), text.end());
    ASSERT_TRUE(cipher.EncryptBlocksInPlace(data));
    const std::vector<std::uint8_t> expected = {0xe5, 0xc7, 0xcd, 0xde, 0x87, 0x2b, 0xf2, 0x7c, 0x43, 0xe9, 0x34, 0x00,
                                                0x8c, 0x38, 0x9c, 0x0f, 0x68, 0x37, 0x88, 0x49, 0x9a, 0x7c, 0x05, 0xf6};
    EXPECT_EQ(data, expected);
    std::vector<std::uint8_t> ragged(5, 0);
    EXPECT_FALSE(cipher.EncryptBlocksInPlace(ragged));
}

TEST(DesCipher, EachCallStartsFromTheConfiguredIv) {
    // CBC changes the IV it works on; a cipher that kept that state would differ on the second call.
    DesCipher cipher(kKey, kIv);
    EXPECT_EQ(cipher.Encrypt("abcd"), cipher.Encrypt("abcd"));
    EXPECT_EQ(cipher.Decrypt(kKnown[1].base64), cipher.Decrypt(kKnown[1].base64));
}

TEST(DesCipher, RoundTripsTextWithNulAndAstralCharacters) {
    DesCipher cipher(kKey, kIv);
    const std::string texts[] = {std::string("a\0b", 3), "1234567", std::string(1000, 'x'), "𝄞𝄞𝄞", "日本語テキスト"};
    for (const auto& text : texts) EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(text)), text);
}

TEST(DesCipher, DecryptRejectsEveryKindOfFault) {
    DesCipher cipher(kKey, kIv);
    // The ciphertexts come from the same openssl command with -nopad over the bytes shown.
    struct Bad {
        const char* what;
        const char* base64;
    };
    const Bad cases[] = {
        {"empty", ""},
        {"not Base64", "@@@@@@@@@@@@"},
        {"Base64 missing its padding", "nciwmsaY1VM"},
        {"7 bytes, not a whole block", "MTIzNDU2Nw=="},
        {"12 bytes, not a whole block", "MTIzNDU2Nzg5MDEy"},
        {"padding byte 0 (A.B.C...)", "FKgw1p5CwbM="},
        {"padding byte 9", "zbJFvAk7A1w="},
        {"padding bytes disagree (.. 02 03)", "RGd4pimpUZ0="},
        {"odd byte count: A.B.C then 3 bytes of padding", "9DomueeAtTA="},
        {"lone lead surrogate D800", "4y2ypjD3hgM="},
        {"lone trail surrogate DC00", "C6i0cDnkScU="},
    };
    for (const auto& c : cases) EXPECT_EQ(cipher.Decrypt(c.base64), std::nullopt) << c.what;
}

TEST(DesCipher, DamagedCiphertextNeverCrashes) {
    // Every cut and every flipped bit of a valid message; ASan/UBSan are the judges here, and
    // whatever does decode must be valid UTF-8 of the original length or less.
    DesCipher cipher(kKey, kIv);
    const std::string good = kKnown[2].base64;
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto out = cipher.Decrypt(good.substr(0, n));
        if (out) {
            EXPECT_LE(out->size(), std::string(kKnown[2].utf8).size());
        }
    }
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = good;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            (void)cipher.Decrypt(damaged);
        }
}

TEST(DesCipher, EncryptRefusesInvalidUtf8) {
    LogCapture log;
    DesCipher cipher(kKey, kIv);
    for (const char* bad : {"\xff", "ab\xc3", "\xed\xa0\x80" /* an encoded surrogate */, "\xc0\xaf" /* overlong */})
        EXPECT_EQ(cipher.Encrypt(bad), "") << bad;
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
}

TEST(DesCipher, RefusesBadKeysAndIvs) {
    struct Bad {
        const char* what;
        std::string key;
        std::string iv;
    };
    using namespace std::string_literals;
    const Bad cases[] = {
        {"short key", "1234567", kIv},
        {"long key", "123456789", kIv},
        {"8 characters but 12 bytes", "ключ1234", kIv},
        {"short IV", kKey, "1234567"},
        {"weak 0101..", "\x01\x01\x01\x01\x01\x01\x01\x01"s, kIv},
        {"weak 0000.. (parity ignored)", "\0\0\0\0\0\0\0\0"s, kIv},
        {"weak FEFE..", "\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE"s, kIv},
        {"weak 1F1F..0E0E", "\x1F\x1F\x1F\x1F\x0E\x0E\x0E\x0E"s, kIv},
        {"weak E0E0..F1F1", "\xE0\xE0\xE0\xE0\xF1\xF1\xF1\xF1"s, kIv},
        {"semi-weak 01FE..", "\x01\xFE\x01\xFE\x01\xFE\x01\xFE"s, kIv},
        {"semi-weak 1FE0..0EF1", "\x1F\xE0\x1F\xE0\x0E\xF1\x0E\xF1"s, kIv},
        {"semi-weak E0FE..F1FE", "\xE0\xFE\xE0\xFE\xF1\xFE\xF1\xFE"s, kIv},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DesCipher(c.key, c.iv), std::invalid_argument) << c.what;
        LogCapture log;
        EXPECT_FALSE(DesCipher::Create(c.key, c.iv).has_value()) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_FALSE(log.Contains(c.key)) << c.what << ": the error must not carry the key";
    }
    EXPECT_TRUE(DesCipher::Create(kKey, kIv).has_value());
}

}  // namespace
}  // namespace kx
