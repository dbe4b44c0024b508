#include "platform/storage/TripleDes.h"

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
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        cipherFailure("making a cipher context");
    if (EVP_CipherInit_ex(ctx, EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    {
        EVP_CIPHER_CTX_free(ctx);
        cipherFailure("setting up two-key Triple DES");
    }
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
    std::string cipher((plain.size() / kBlockSize + 1) * kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int written = 0;
    int last = 0;
    // Re-initialising with no cipher and no key keeps the key schedule and resets the padding state.
    if (EVP_CipherInit_ex(m_encrypt, nullptr, nullptr, nullptr, nullptr, 1) != 1 ||
        EVP_EncryptUpdate(m_encrypt, out, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(m_encrypt, out + written, &last) != 1)
        cipherFailure("enciphering");
    cipher.resize(static_cast<size_t>(written + last));
    return cipher;
}

bool TripleDes::decrypt(std::string_view cipher, std::string& plain, std::string& error)
{
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
    {
        error = "cipher text of " + std::to_string(cipher.size()) + " bytes is not a whole number of 8-byte blocks";
        return false;
    }
    plain.resize(cipher.size() + kBlockSize);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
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
    plain.resize(static_cast<size_t>(written + last));
    return true;
}

} // namespace gh
