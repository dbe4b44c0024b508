#pragma once

#include <string>
#include <string_view>

namespace gh
{

/// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
class Base64
{
public:
    Base64() = delete;

    /// The Base64 text of `bytes`.
    [[nodiscard]] static std::string encode(std::string_view bytes);
    /// Decodes strict Base64 into `bytes`: only alphabet characters, a length that is a multiple of four,
    /// at most two "=" at the end and zero padding bits. On failure returns false and says why in `error`.
    [[nodiscard]] static bool decode(std::string_view text, std::string& bytes, std::string& error);
};

} // namespace gh
