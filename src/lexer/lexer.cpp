#include "lexer/lexer.hpp"

#include <array>
#include <climits>
#include <cstdint>
#include <utility>

#include "lexer/char_class.hpp"
#include "lexer/keyword_table.hpp"

namespace Kelvo6 {

namespace {

// Longer decimal literals may be out of range and are checked; shorter ones never are: nine
// digits stay below 2^31, and thirty bytes of digits and a dot are zero or far inside the
// range of a double.
constexpr std::size_t LONGEST_UNCHECKED_INT = 9;
constexpr std::size_t LONGEST_UNCHECKED_FLOAT = 30;

// What the byte at the start of a token (or between tokens) begins.
enum Start : std::uint8_t {
    START_OPERATOR, // and any byte that stands alone
    START_BLANK,    // space, tab, vertical tab, form feed
    START_LINE_FEED,
    START_CARRIAGE_RETURN,
    START_WORD,
    START_DIGIT,
    START_STRING,
    START_CHAR,
    START_COLOR,
    START_SLASH, // a comment or a division
    START_NUL,   // the end of the source, or a stray NUL
};

struct StartTable {
    std::array<Start, 256> starts{};
    constexpr StartTable() {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            Start s = START_OPERATOR;
            if (c == ' ' || c == '\t' || c == '\v' || c == '\f')
                s = START_BLANK;
            else if (c == '\n')
                s = START_LINE_FEED;
            else if (c == '\r')
                s = START_CARRIAGE_RETURN;
            else if (isLetterByte(c) || c == '_')
                s = START_WORD;
            else if (isDigitByte(c))
                s = START_DIGIT;
            else if (c == '"')
                s = START_STRING;
            else if (c == '\'')
                s = START_CHAR;
            else if (c == '#')
                s = START_COLOR;
            else if (c == '/')
                s = START_SLASH;
            else if (c == '\0')
                s = START_NUL;
            starts[static_cast<std::size_t>(i)] = s;
        }
    }
};

constexpr StartTable START_TABLE{};

// The kind of the operator starting with `first`, followed by `next`, and how many bytes it
// takes (1 or 2). Any other byte, NUL and bytes 0x80-0xFF included, stands alone as UNKNOWN.
inline TokenType operatorKind(char first, char next, std::size_t& length) {
    length = 1;
    auto pair = [&](TokenType kind) {
        length = 2;
        return kind;
    };
    switch (first) {
    case '=':
        return next == '=' ? pair(EQ) : ASSIGN;
    case '!':
        return next == '=' ? pair(NE) : NOT;
    case '<':
        return next == '=' ? pair(LE) : LT;
    case '>':
        return next == '=' ? pair(GE) : GT;
    case '&':
        return next == '&' ? pair(AND) : UNKNOWN;
    case '|':
        return next == '|' ? pair(OR) : UNKNOWN;
    case '-':
        // "--" is one token wherever it stands; the parser reads it as two minus signs where
        // it does not end a statement or a for step (a--b, --x).
        if (next == '>') return pair(ARROW);
        if (next == '=') return pair(MINUS_ASSIGN);
        return next == '-' ? pair(DECREMENT) : MINUS;
    case '.':
        return next == '.' ? pair(DOTDOT) : DOT;
    case '+':
        if (next == '=') return pair(PLUS_ASSIGN);
        return next == '+' ? pair(INCREMENT) : PLUS;
    case '*':
        return next == '=' ? pair(STAR_ASSIGN) : STAR;
    case '/':
        return next == '=' ? pair(SLASH_ASSIGN) : SLASH;
    case '%':
        return next == '=' ? pair(PERCENT_ASSIGN) : PERCENT;
    case '?':
        return QUESTION;
    case '{':
        return LBRACE;
    case '}':
        return RBRACE;
    case '(':
        return LPAREN;
    case ')':
        return RPAREN;
    case '[':
        return LBRACKET;
    case ']':
        return RBRACKET;
    case ';':
        return SEMICOLON;
    case ',':
        return COMMA;
    case ':':
        return COLON;
    default:
        return UNKNOWN;
    }
}

} // namespace

Lexer::Lexer(const std::string& source) : source(source) {}

Lexer::Lexer(TerminatedText source) : source(source.text) {}

Lexer::Lexer(std::string&& source)
    : ownedSource(std::make_shared<const std::string>(std::move(source))), source(*ownedSource) {}

void Lexer::showPlace(int atLine, int atColumn, const std::string& message) const {
    if (!sourceName.empty())
        printSourceDiagnostic(sourceName, source, atLine, atColumn, message);
}

void Lexer::advance() {
    if (p >= end) return;
    const char c = *p++;
    if (c == '\n' || (c == '\r' && (p >= end || *p != '\n'))) {
        ++line;
        lineStart = p;
    }
}

Token Lexer::spilledToken(TokenType type, std::string_view text, int atLine, int atColumn) {
    return Token::makeSpilled(type, out->spill(text, atColumn), atLine);
}

TokenList Lexer::tokenize() {
    // Token texts are at most as long as the source; their lengths are 32-bit.
    if (source.size() > UINT32_MAX)
        throw LexError("Source text too large (4 GiB or more) at line 1, col 1", 1, 1,
                       "source text too large (4 GiB or more)");
    failed = false;
    TokenList list;
    list.ownedSource = ownedSource;
    list.reserveChunks(source.size() / BYTES_PER_TOKEN_ESTIMATE + 1);
    out = &list;
    scan(list);
    out = nullptr;
    return list;
}

// The source is followed by a NUL byte: the scanning loops stop there without comparing
// against the end, and only a NUL needs the end checked.
void Lexer::scan(TokenList& list) {
    const KeywordTable& keywords = KeywordTable::instance();
    const ByteFlags& bytes = BYTE_FLAGS;

    // The scanning state lives in locals here, so that it stays in registers; the readers of
    // the rarer tokens take it over in the members.
    const char* at = source.data();
    const char* const sourceEnd = source.data() + source.size();
    const char* atLineStart = at;
    int atLine = 1;
    end = sourceEnd;
    // The tokens before the current chunk fill their chunks; `next` and `limit` are places in
    // the current one (none before the first token).
    Token* chunkStart = nullptr;
    Token* next = nullptr;
    Token* limit = nullptr;
    auto settleCount = [&] {
        list.count = (list.chunks.size() - 1) * TokenList::CHUNK_TOKENS +
                     static_cast<std::size_t>(next - chunkStart);
    };
    auto handOver = [&] {
        p = at;
        lineStart = atLineStart;
        line = atLine;
    };
    auto takeBack = [&] {
        at = p;
        atLineStart = lineStart;
        atLine = line;
    };
    auto emit = [&](TokenType type, const char* text, std::size_t length, int atColumn) {
        if (length <= Token::MAX_SHORT && static_cast<unsigned>(atColumn) <= Token::MAX_SHORT)
            *next++ = Token::makeShort(type, text, static_cast<std::uint32_t>(length), atLine,
                                       atColumn);
        else
            *next++ = spilledToken(type, std::string_view(text, length), atLine, atColumn);
    };
    for (;;) {
        if (next == limit) {
            chunkStart = next = list.addChunk();
            limit = next + TokenList::CHUNK_TOKENS;
        }
        // Most tokens are followed by a single space.
        if (*at == ' ') ++at;
        switch (START_TABLE.starts[static_cast<unsigned char>(*at)]) {
        case START_BLANK:
            // Runs of blanks (indentation, alignment) are skipped here without going round
            // the main loop for each.
            do
                ++at;
            while (*at == ' ');
            break;
        case START_LINE_FEED:
            ++at;
            ++atLine;
            atLineStart = at;
            while (*at == ' ')
                ++at;
            break;
        case START_CARRIAGE_RETURN:
            // A CR LF pair ends one line, at its line feed.
            ++at;
            if (*at != '\n') {
                ++atLine;
                atLineStart = at;
            }
            break;
        case START_WORD: {
            const char* start = at;
            const int atColumn = columnAt(at, atLineStart);
            ++at;
            while (bytes.has(*at, WORD_BYTE))
                ++at;
            const std::size_t length = static_cast<std::size_t>(at - start);
            emit(keywords.find(start, length), start, length, atColumn);
            break;
        }
        case START_DIGIT: {
            // Digits with at most one "." that must be followed by a digit; no sign, exponent
            // or suffix.
            const char* start = at;
            const int atColumn = columnAt(at, atLineStart);
            bool sawDot = false;
            for (;;) {
                if (isDigitByte(*at)) {
                    ++at;
                } else if (*at == '.' && !sawDot && isDigitByte(at[1])) {
                    sawDot = true;
                    ++at;
                } else {
                    break;
                }
            }
            const std::size_t length = static_cast<std::size_t>(at - start);
            if (sawDot && length > LONGEST_UNCHECKED_FLOAT)
                checkFloatRange(std::string_view(start, length), atLine, atColumn);
            else if (!sawDot && length > LONGEST_UNCHECKED_INT)
                checkIntRange(std::string_view(start, length), atLine, atColumn);
            emit(sawDot ? FLOAT_LITERAL : INT_LITERAL, start, length, atColumn);
            break;
        }
        case START_STRING: {
            // A string on one line without escapes is its source text between the quotes.
            const char* textStart = at + 1;
            const char* textEnd = textStart;
            while (!bytes.has(*textEnd, ENDS_PLAIN_TEXT))
                ++textEnd;
            if (*textEnd == '"') {
                emit(STRING_LITERAL, textStart, static_cast<std::size_t>(textEnd - textStart),
                     columnAt(at, atLineStart));
                at = textEnd + 1;
                break;
            }
            handOver();
            *next++ = readString();
            takeBack();
            break;
        }
        case START_CHAR:
            handOver();
            *next++ = readChar();
            takeBack();
            break;
        case START_COLOR: {
            const char* start = at;
            const int atColumn = columnAt(at, atLineStart);
            ++at; // '#'
            while (bytes.has(*at, HEX_BYTE))
                ++at;
            emit(COLOR_LITERAL, start, static_cast<std::size_t>(at - start), atColumn);
            break;
        }
        case START_SLASH:
            // A line comment stops before the end of its line (a line feed or a carriage
            // return, left to the blank skipping) or a NUL byte.
            if (at[1] == '/') {
                at += 2;
                while (!bytes.has(*at, ENDS_LINE_TEXT))
                    ++at;
                break;
            }
            if (at[1] == '*') {
                handOver();
                skipBlockComment();
                takeBack();
                break;
            }
            [[fallthrough]]; // a division
        case START_NUL:
            if (at == sourceEnd) {
                emit(END_OF_FILE, nullptr, 0, columnAt(at, atLineStart));
                settleCount();
                return;
            }
            [[fallthrough]]; // a stray NUL stands alone
        case START_OPERATOR: {
            std::size_t length = 1;
            const TokenType type = operatorKind(at[0], at[1], length);
            emit(type, at, length, columnAt(at, atLineStart));
            at += length;
            break;
        }
        }
    }
}

// A block comment ends at the first "*/" (no nesting); an unterminated one runs to the end of
// the text. A NUL byte also stops a block comment, and the two bytes taken as its closer are
// then the NUL and the byte after it.
void Lexer::skipBlockComment() {
    const int atLine = line;
    const int atColumn = column();
    p += 2;
    while (p < end) {
        const char c = *p;
        if (c == '\0' || (c == '*' && peekNext() == '/')) break;
        if (c == '\n' || c == '\r')
            advance();
        else
            ++p;
    }
    if (p >= end) {
        failed = true;
        std::printf("Error: Unterminated block comment at line %d, col %d\n", atLine, atColumn);
        showPlace(atLine, atColumn, "unterminated comment: '/*' without its '*/'");
    }
    advance();
    advance();
}

} // namespace Kelvo6
