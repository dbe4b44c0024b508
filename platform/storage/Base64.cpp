/*
 * Turns bytes into Base64 text and back with OpenSSL's block functions. Decoding checks length,
 * alphabet and unused bits before the library sees the text, because EVP_DecodeBlock alone would
 * accept surrounding whitespace. When one of these checks fails, the output bytes stay untouched
 * and only the error is set.
 */
#include "platform/storage/Base64.h"

#include <openssl/evp.h>

namespace gh
{

namespace
{
// Value of a Base64 character, or -1 outside the alphabet.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Visible characters are quoted, others spelt in hex: a newline gives "byte 0x0A".
std::string describeCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f)
        return std::string("'") + c + "'";
    static const char* digits = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
}
} // namespace

std::string Base64::encode(std::string_view bytes)
{
    // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The NUL that
    // EVP_EncodeBlock appends falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty())
        return text;
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

bool Base64::decode(std::string_view text, std::string& bytes, std::string& error)
{
    if (text.size() % 4 != 0)
    {
        error = "Base64 text of " + std::to_string(text.size()) + " characters is not a multiple of four long";
        return false;
    }
    // A third "=" is not counted, so the alphabet check below rejects it.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const size_t dataLength = text.size() - padding;
    for (size_t i = 0; i < dataLength; ++i)
    {
        if (sextet(text[i]) < 0)
        {
            error = "Base64 text has " + describeCharacter(text[i]) + " outside the alphabet at position " +
                    std::to_string(i);
            return false;
        }
    }
    if (padding > 0)
    {
        // The bits after the last whole byte must be zero (2 bits with one "=", 4 bits with two).
        const int last = sextet(text[dataLength - 1]);
        // "QQ==" passes, as Q is 16 (010000); "QR==" fails, as R is 17 and sets the lowest bit.
        const int unusedMask = padding == 1 ? 0x3 : 0xf;
        if ((last & unusedMask) != 0)
        {
            error = "Base64 text has non-zero padding bits in its last character";
            return false;
        }
    }
    // The library writes three bytes per four characters, padding included: "QQ==" needs room for
    // 3 before the final resize leaves 1.
    bytes.resize(text.size() / 4 * 3);
    if (text.empty())
        return true;
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0)
    {
        error = "Base64 text could not be decoded";
        return false;
    }
    // EVP_DecodeBlock gives the "=" padding back as zero bytes.
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return true;
}

} // namespace gh
