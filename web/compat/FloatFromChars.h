#pragma once

// std::from_chars for floating point, which the browser build's C++ library (emscripten's libc++) lacks.
// Included ahead of every source of the web build only. It keeps from_chars' rules: no leading spaces, no
// '+', no "0x" prefix; "inf" and "nan" are taken; a value out of range reports result_out_of_range.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION)
namespace std
{

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool hex = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (digits == last || *digits == '+' || std::isspace(static_cast<unsigned char>(*digits)))
        return {first, errc::invalid_argument};
    // strtod needs a terminated string; a hex prefix is read as the lone "0" from_chars would take.
    const std::string text(first, hex ? digits + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL || parsed == 0.0))
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    double wide = 0.0;
    const from_chars_result result = from_chars(first, last, wide, format);
    if (result.ec == errc{})
        value = static_cast<float>(wide);
    return result;
}

} // namespace std
#endif
