#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct evp_cipher_ctx_st;

namespace gh
{

/// Two-key Triple DES (encrypt-decrypt-encrypt) in electronic codebook mode with PKCS #7 padding, on
/// OpenSSL's EVP interface. The 16-byte key is the MD5 digest of a key phrase: bytes 0–7 are the first and
/// third DES keys, bytes 8–15 the second. The cipher contexts are kept between calls, and so is the last
/// text enciphered: in electronic codebook mode every block enciphers on its own, so a text that differs
/// from the last one in a few places costs only the blocks that changed (a record saved as it changes).
class TripleDes
{
public:
    static constexpr size_t kBlockSize = 8;
    using Key = std::array<std::uint8_t, 16>;

    /// Derives the key from the UTF-8 bytes of `keyPhrase`.
    explicit TripleDes(std::string_view keyPhrase);
    ~TripleDes();
    TripleDes(const TripleDes&) = delete;
    TripleDes& operator=(const TripleDes&) = delete;

    /// The MD5 digest of `keyPhrase` (the 16-byte two-key key).
    [[nodiscard]] static Key deriveKey(std::string_view keyPhrase);

    /// Enciphers `plain`; the result is 8 × (⌊n / 8⌋ + 1) bytes for n bytes in. Byte for byte the same
    /// as enciphering it afresh, however much of it the last call shared.
    [[nodiscard]] std::string encrypt(std::string_view plain);
    /// Deciphers `cipher` into `plain` and strips the padding. Fails (false, with `error`) when the length
    /// is not a whole, non-zero number of blocks or the padding does not check out.
    [[nodiscard]] bool decrypt(std::string_view cipher, std::string& plain, std::string& error);

private:
    /// Enciphers the blocks of `m_plain` from `first` up to `end` (block indices) into `m_cipher`.
    void encipherBlocks(size_t first, size_t end);

    Key m_key{};
    evp_cipher_ctx_st* m_encrypt = nullptr;
    evp_cipher_ctx_st* m_decrypt = nullptr;
    std::string m_plain;    ///< the last text enciphered, padded
    std::string m_cipher;   ///< its cipher text
    std::string m_previous; ///< the text before it (kept for its buffer)
};

} // namespace gh
