// Byte classification of the "C" locale, independent of the process locale and safe for every
// byte value: bytes 0x80-0xFF are never letters, digits, hex digits or blanks.
#pragma once

namespace Kelvo6 {

inline bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

inline bool isLetterByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isWordByte(char c) {
    return isLetterByte(c) || isDigitByte(c) || c == '_';
}

inline bool isHexDigitByte(char c) {
    return isDigitByte(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool isBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline int hexDigitValue(char c) {
    if (isDigitByte(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace Kelvo6
