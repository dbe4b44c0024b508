/*
 * Enciphers and deciphers text with a key derived from a phrase, keeping one OpenSSL context per
 * direction for the object's life. encrypt pads the text, compares it block by block with the last
 * one and hands only changed runs to encipherBlocks, which overwrites those parts of the kept
 * cipher text. m_plain and m_cipher must therefore describe the same text between calls. Both
 * directions change members without a lock, so one object serves one thread at a time. Bad input
 * to decrypt returns false; other OpenSSL failures throw.
 */
#include "platform/storage/TripleDes.h"

#include <algorithm>
#include <cstring>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace gh
{

namespace
{
[[noreturn]] void cipherFailure(const char* what)
{
    throw std::runtime_error(std::string("Triple DES: ") + what + " failed in OpenSSL");
}

EVP_CIPHER_CTX* makeContext(const TripleDes::Key& key, bool encrypt)
{
    // Enciphering pads by hand so that blocks can be enciphered one run at a time; deciphering lets
    // OpenSSL check the padding.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        cipherFailure("making a cipher context");
    if (EVP_CipherInit_ex(ctx, EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    {
        EVP_CIPHER_CTX_free(ctx);
        cipherFailure("setting up two-key Triple DES");
    }
    if (encrypt)
        EVP_CIPHER_CTX_set_padding(ctx, 0);
    return ctx;
}
} // namespace

TripleDes::TripleDes(std::string_view keyPhrase) : m_key(deriveKey(keyPhrase))
{
    m_encrypt = makeContext(m_key, true);
    try
    {
        m_decrypt = makeContext(m_key, false);
    }
    catch (...)
    {
        // The destructor does not run when the constructor throws, so the first context has to be
        // freed here.
        EVP_CIPHER_CTX_free(m_encrypt);
        throw;
    }
}

TripleDes::~TripleDes()
{
    EVP_CIPHER_CTX_free(m_encrypt);
    EVP_CIPHER_CTX_free(m_decrypt);
}

TripleDes::Key TripleDes::deriveKey(std::string_view keyPhrase)
{
    Key key{};
    unsigned int length = 0;
    if (EVP_Digest(keyPhrase.data(), keyPhrase.size(), key.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != key.size())
        cipherFailure("the MD5 digest of the key phrase");
    return key;
}

std::string TripleDes::encrypt(std::string_view plain)
{
    // PKCS #7: one to eight bytes, each holding their count.
    const size_t padding = kBlockSize - plain.size() % kBlockSize;
    // 13 bytes get 3 of padding and make 2 blocks; 16 bytes get 8 and make 3.
    const size_t blocks = (plain.size() + padding) / kBlockSize;
    // Counts the blocks that both texts have, so it must be taken before the swap replaces
    // m_plain.
    const size_t known = std::min(m_plain.size(), plain.size() + padding) / kBlockSize;
    m_previous.swap(m_plain);
    m_plain.assign(plain).append(padding, static_cast<char>(padding));
    m_cipher.resize(m_plain.size());
    // Only runs of blocks that differ from the last text are enciphered again.
    const auto same = [&](size_t b)
    { return b < known && std::memcmp(&m_plain[b * kBlockSize], &m_previous[b * kBlockSize], kBlockSize) == 0; };
    // If blocks 1, 2 and 4 of five changed, this makes two calls, (1, 3) and (4, 5), as the end is
    // exclusive.
    size_t block = 0;
    while (block < blocks)
    {
        while (block < blocks && same(block))
            ++block;
        const size_t first = block;
        while (block < blocks && !same(block))
            ++block;
        if (first < block)
            encipherBlocks(first, block);
    }
    return m_cipher;
}

void TripleDes::encipherBlocks(size_t first, size_t end)
{
    const int length = static_cast<int>((end - first) * kBlockSize);
    int written = 0;
    if (EVP_EncryptUpdate(m_encrypt, reinterpret_cast<unsigned char*>(&m_cipher[first * kBlockSize]), &written,
                          reinterpret_cast<const unsigned char*>(&m_plain[first * kBlockSize]), length) != 1 ||
        written != length)
    {
        // The kept text no longer matches its cipher text: forget both.
        m_plain.clear();
        // With m_plain empty, the next encrypt finds no known blocks and enciphers all of them.
        m_cipher.clear();
        cipherFailure("enciphering");
    }
}

bool TripleDes::decrypt(std::string_view cipher, std::string& plain, std::string& error)
{
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
    {
        error = "cipher text of " + std::to_string(cipher.size()) + " bytes is not a whole number of 8-byte blocks";
        return false;
    }
    // The update may need up to a block of room beyond the input. Resizing can move the buffer, so
    // cipher must not be a view of plain.
    plain.resize(cipher.size() + kBlockSize);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
    // Null cipher and key keep those already set; this only resets what an earlier call left in
    // the context.
    if (EVP_CipherInit_ex(m_decrypt, nullptr, nullptr, nullptr, nullptr, 0) != 1 ||
        EVP_DecryptUpdate(m_decrypt, out, &written, reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1)
        cipherFailure("deciphering");
    if (EVP_DecryptFinal_ex(m_decrypt, out + written, &last) != 1)
    {
        ERR_clear_error(); // the failure is ours to report; leave OpenSSL's queue empty
        error = "the padding does not check out after deciphering (wrong key phrase or damaged entry)";
        plain.clear();
        return false;
    }
    // For 13 bytes of text in 16 of cipher, the update writes 8 and holds back the last block,
    // from which the final step writes 5.
    plain.resize(static_cast<size_t>(written + last));
    return true;
}

} // namespace gh
