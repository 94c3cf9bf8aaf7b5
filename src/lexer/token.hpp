// The token vocabulary shared by the lexer and the parser.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.hpp"

namespace Kelvo6 {

// Token kinds. The numbers are part of the compiler's output (the parser prints them in its
// error lines), so the order must never change. Unscoped so that a kind prints with "%d" and
// can be written either as KW_IF or as TokenType::KW_IF; one byte, so that a token fits in 16.
enum TokenType : std::uint8_t {
    KW_KELVO = 0,
    KW_SCRIPT = 1,
    KW_CLASS = 2,
    KW_TYPENAME = 3,
    KW_VALUE = 4,
    KW_INT = 5,
    KW_DOUBLE = 6,
    KW_STRING = 7,
    KW_BOOL = 8,
    KW_ARRAY = 9,
    KW_CONTAINER = 10,
    KW_MAP = 11,
    KW_FUNCTION = 12,
    KW_MACRO = 13,
    KW_POINTER = 14,
    KW_IMPORT = 15,
    KW_USING = 16,
    KW_ON = 17,
    KW_IS = 18,
    KW_RETURN = 19,
    KW_IF = 20,
    KW_ELSE = 21,
    KW_FOR = 22,
    KW_WHILE = 23,
    KW_IN = 24,
    KW_WHERE = 25,
    KW_TRY = 26,
    KW_CATCH = 27,
    KW_THROW = 28,
    KW_PRIVATE = 29,
    KW_PUBLIC = 30,
    KW_TRUE = 31,
    KW_FALSE = 32,
    KW_NULL = 33,
    KW_CPP = 34,
    BUILTIN_TYPE = 35, // "type" and the built-in type names without a keyword of their own
    KW_DEFER = 36,
    KW_EXPECT = 37,
    KW_THEREBE = 38,
    KW_HAVE = 39,
    KW_WHEN = 40,
    KW_ABLE = 41,
    KW_FILE = 42,
    KW_VOID = 43,
    IDENTIFIER = 44,
    INT_LITERAL = 45,
    FLOAT_LITERAL = 46,
    STRING_LITERAL = 47,
    CHAR_LITERAL = 48,
    COLOR_LITERAL = 49,
    ASSIGN = 50,
    PLUS = 51,
    MINUS = 52,
    STAR = 53,
    SLASH = 54,
    PERCENT = 55,
    EQ = 56,
    NE = 57,
    LT = 58,
    GT = 59,
    LE = 60,
    GE = 61,
    AND = 62,
    OR = 63,
    NOT = 64,
    DOT = 65,
    DOTDOT = 66,
    QUESTION = 67,
    ARROW = 68,
    LBRACE = 69,
    RBRACE = 70,
    LPAREN = 71,
    RPAREN = 72,
    LBRACKET = 73,
    RBRACKET = 74,
    SEMICOLON = 75,
    COMMA = 76,
    COLON = 77,
    END_OF_FILE = 78,
    UNKNOWN = 79,
    // Later kinds follow the first ones, so that no number above ever changes.
    PLUS_ASSIGN = 80,    // "+="
    MINUS_ASSIGN = 81,   // "-="
    STAR_ASSIGN = 82,    // "*="
    SLASH_ASSIGN = 83,   // "/="
    PERCENT_ASSIGN = 84, // "%="
    INCREMENT = 85,      // "++"
    DECREMENT = 86,      // "--"
    KW_BREAK = 87,
    KW_CONTINUE = 88,
};

// Number of the first keyword kinds: KW_KELVO (0) up to KW_VOID (43).
constexpr int KEYWORD_COUNT = 44;

// The word of each of the first keyword kinds, indexed by its number ("type" for BUILTIN_TYPE).
extern const std::array<const char*, KEYWORD_COUNT> KEYWORD_WORDS;

// The keywords numbered after the operators, each with its kind.
struct LaterKeyword {
    TokenType kind;
    const char* word;
};
extern const std::array<LaterKeyword, 2> LATER_KEYWORDS;

// The 33 built-in type names, in their fixed order ("value", "int", ..., "icon").
extern const std::vector<std::string> standardTypes;

// One token: 16 bytes, as there are about as many tokens as a fifth of the source bytes. The
// text is not owned: it lies in the source (names, operators, numbers, colours, strings without
// escapes), in the token list's store of unescaped string texts, or in a fixed table of single
// bytes (character literals). Literal values are decoded from the kind and the text when asked
// for. A column or text length too large for its short field is kept, with the text, in a
// spilled record that `textData` then points to.
struct Token {
    const char* textData = "";
    int line = 0; // 1-based line of the first character
    TokenType type = UNKNOWN;

    Token() : shortColumn(0), shortLength(0) {}
    // `text` must outlive the token. A token that needs a spilled record keeps it in a store
    // that lives as long as the program (the lexer keeps its own in the token list instead).
    Token(TokenType type, std::string_view text, int line, int column);

    // 1-based column of the first character.
    int column() const { return shortColumn != SPILLED ? shortColumn : spill().column; }

    // Source text; for strings the unescaped text without quotes, for characters the one
    // character, empty for END_OF_FILE.
    std::string_view text() const {
        return shortLength != SPILLED ? std::string_view(textData, shortLength) : spill().text;
    }
    std::string str() const { return std::string(text()); }

    // The literal's value; null for non-literal tokens.
    Value value() const;

    // Where a token keeps what its short fields cannot hold.
    struct Spill {
        std::string_view text;
        int column;
    };
    // The largest column and text length kept in the token itself.
    static constexpr std::uint32_t MAX_SHORT = 4094;
    // Both short fields hold SPILLED when textData points to a Spill.
    static constexpr std::uint32_t SPILLED = 4095;

    static bool fitsShort(std::size_t length, int column) {
        return length <= MAX_SHORT && column >= 0 && static_cast<unsigned>(column) <= MAX_SHORT;
    }
    // A token of short fields; fitsShort(text.size(), column) must hold.
    static Token makeShort(TokenType type, const char* text, std::uint32_t length, int line,
                           int column) {
        Token token;
        token.textData = text;
        token.line = line;
        token.type = type;
        token.shortColumn = static_cast<std::uint32_t>(column) & SPILLED;
        token.shortLength = length & SPILLED;
        return token;
    }
    // A token whose text and column are in `spill`, which must outlive it.
    static Token makeSpilled(TokenType type, const Spill* spill, int line) {
        Token token;
        token.textData = reinterpret_cast<const char*>(spill);
        token.line = line;
        token.type = type;
        token.shortColumn = SPILLED;
        token.shortLength = SPILLED;
        return token;
    }

private:
    std::uint32_t shortColumn : 12;
    std::uint32_t shortLength : 12;

    const Spill& spill() const { return *reinterpret_cast<const Spill*>(textData); }
};

// The one-byte text of every byte value, for tokens that stand for a single decoded byte.
std::string_view byteText(unsigned char byte);

// The numbers of literal texts the lexer has accepted: digits (leading zeros allowed, the range
// checked) and digits with one dot.
int decodeIntLiteral(std::string_view digits);
double decodeFloatLiteral(std::string_view text);

} // namespace Kelvo6
