// Byte classification of the "C" locale, independent of the process locale and safe for every
// byte value: bytes 0x80-0xFF are never letters, digits, hex digits or blanks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kelvo6 {

constexpr bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isLetterByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isWordByte(char c) {
    return isLetterByte(c) || isDigitByte(c) || c == '_';
}

constexpr bool isHexDigitByte(char c) {
    return isDigitByte(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool isBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr int hexDigitValue(char c) {
    if (isDigitByte(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Flags of each byte value, for the scanner's inner loops: one load per byte instead of a
// chain of comparisons.
enum ByteFlag : std::uint8_t {
    WORD_BYTE = 1,        // letter, digit or '_'
    HEX_BYTE = 2,         // hex digit
    ENDS_LINE_TEXT = 4,   // line feed, carriage return, NUL: the end of a line comment
    ENDS_PLAIN_TEXT = 8,  // '"', '\\', line feed, carriage return, NUL: a string needs care
};

struct ByteFlags {
    std::array<std::uint8_t, 256> flags{};
    constexpr ByteFlags() {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            std::uint8_t f = 0;
            if (isWordByte(c)) f |= WORD_BYTE;
            if (isHexDigitByte(c)) f |= HEX_BYTE;
            if (c == '\n' || c == '\r' || c == '\0') f |= ENDS_LINE_TEXT | ENDS_PLAIN_TEXT;
            if (c == '"' || c == '\\') f |= ENDS_PLAIN_TEXT;
            flags[static_cast<std::size_t>(i)] = f;
        }
    }
    bool has(char c, ByteFlag flag) const { return (flags[static_cast<unsigned char>(c)] & flag) != 0; }
};

inline constexpr ByteFlags BYTE_FLAGS{};

} // namespace Kelvo6
