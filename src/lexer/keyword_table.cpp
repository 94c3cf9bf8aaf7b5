#include <cstdint>
#include <cstring>

#include "lexer/lexer.hpp"

namespace Kelvo6 {

namespace {

// The longest keyword or built-in type name ("container").
constexpr std::size_t LONGEST_WORD = 9;
constexpr std::size_t SLOTS = 256; // a power of two, well above the number of words

std::uint32_t wordHash(std::string_view word) {
    std::uint32_t hash = 2166136261u;
    for (char c : word)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// An open-addressing table of the words that are not plain identifiers.
class KeywordTable {
public:
    // Built-in type names first, then the keywords, so that the eight type names that have a
    // keyword of their own ("value" ... "map") end up with their keyword kind.
    KeywordTable() {
        for (const std::string& name : standardTypes)
            set(name, BUILTIN_TYPE);
        for (int kind = 0; kind < KEYWORD_COUNT; ++kind)
            set(KEYWORD_WORDS[kind], static_cast<TokenType>(kind));
        for (const LaterKeyword& keyword : LATER_KEYWORDS)
            set(keyword.word, keyword.kind);
    }

    TokenType find(std::string_view word) const {
        if (word.size() > LONGEST_WORD) return IDENTIFIER;
        for (std::size_t i = wordHash(word) & (SLOTS - 1);; i = (i + 1) & (SLOTS - 1)) {
            const Slot& slot = slots[i];
            if (slot.length == 0) return IDENTIFIER;
            if (slot.length == word.size() && std::memcmp(slot.word, word.data(), word.size()) == 0)
                return slot.kind;
        }
    }

private:
    struct Slot {
        const char* word = nullptr;
        std::size_t length = 0;
        TokenType kind = IDENTIFIER;
    };
    Slot slots[SLOTS];

    void set(std::string_view word, TokenType kind) {
        for (std::size_t i = wordHash(word) & (SLOTS - 1);; i = (i + 1) & (SLOTS - 1)) {
            Slot& slot = slots[i];
            if (slot.length == 0 ||
                (slot.length == word.size() && std::memcmp(slot.word, word.data(), word.size()) == 0)) {
                slot.word = word.data();
                slot.length = word.size();
                slot.kind = kind;
                return;
            }
        }
    }
};

} // namespace

TokenType wordKind(std::string_view word) {
    static const KeywordTable table;
    return table.find(word);
}

} // namespace Kelvo6
