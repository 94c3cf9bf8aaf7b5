/*
 * Walks a source once and stops at the first sign that it is not UTF-8 text, giving the 1-based
 * line and byte column of that place. The byte-order marks of UTF-16 are tested first, then each
 * sequence is checked by its lead byte and decoded value. A NUL ends the walk too, and a sample
 * from the start of the source then picks the message.
 */
#include "lexer/source_encoding.hpp"

#include <cstddef>

namespace Kelvo6 {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned least = 0;
    // 0xC0 and 0xC1 could only encode values below 0x80, and leads above 0xF4 only values past
    // 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // Keeps the reads in the loop below inside the text when a sequence is cut short.
    if (at + length > text.size()) return 0;
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for length 2, 3 or 4.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates, and values such as
    // F4 90 80 80, which is 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

EncodingProblem problemAt(int line, int column, std::string message) {
    EncodingProblem problem;
    problem.found = true;
    problem.line = line;
    problem.column = column;
    problem.message = std::move(message);
    return problem;
}

// ASCII text in UTF-16 has a NUL in every other byte, in the even or the odd places.
bool looksLikeUtf16(std::string_view source) {
    const std::size_t sample = source.size() < 256 ? source.size() : 256;
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    for (std::size_t i = 0; i < sample; ++i)
        if (source[i] == 0) ++(i % 2 == 0 ? evenNuls : oddNuls);
    const std::size_t pairs = sample / 2;
    // The bytes 61 00 62 00 give 2 pairs and 2 odd NULs, so they pass. NULs in both places mean
    // binary data.
    return pairs > 0 && ((oddNuls * 2 >= pairs && evenNuls == 0) ||
                         (evenNuls * 2 >= pairs && oddNuls == 0));
}

const char* const SAVE_AS_UTF8 = "; save it as UTF-8";

} // namespace

EncodingProblem findEncodingProblem(std::string_view source) {
    if (source.size() >= 2) {
        const auto first = static_cast<unsigned char>(source[0]);
        const auto second = static_cast<unsigned char>(source[1]);
        if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
            return problemAt(1, 1, std::string("the source is UTF-16 text") + SAVE_AS_UTF8);
    }
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < source.size();) {
        const auto c = static_cast<unsigned char>(source[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(source, i);
            if (length == 0)
                return problemAt(line, static_cast<int>(i - lineStart) + 1,
                                 std::string("the source is not UTF-8 text") + SAVE_AS_UTF8);
            i += length;
            continue;
        }
        if (c == 0) {
            const bool utf16 = looksLikeUtf16(source);
            return problemAt(line, static_cast<int>(i - lineStart) + 1,
                             utf16 ? std::string("the source is UTF-16 text") + SAVE_AS_UTF8
                                   : std::string("the source is not text (it holds NUL bytes)"));
        }
        // A CRLF counts once, at its line feed, as in findLine, so reported lines agree.
        if (c == '\n' || (c == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
        ++i;
    }
    return EncodingProblem();
}

} // namespace Kelvo6
