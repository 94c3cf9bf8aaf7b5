#include "lexer/lexer.hpp"

namespace Kelvo6 {

// Built-in type names first, then the keywords, so that the eight type names that have a
// keyword of their own ("value" ... "map") end up with their keyword kind.
void Lexer::initKeywords() {
    for (const std::string& name : standardTypes)
        keywords[name] = BUILTIN_TYPE;
    for (int kind = 0; kind < KEYWORD_COUNT; ++kind)
        keywords[KEYWORD_WORDS[kind]] = static_cast<TokenType>(kind);
    for (const LaterKeyword& keyword : LATER_KEYWORDS)
        keywords[keyword.word] = keyword.kind;
}

} // namespace Kelvo6
