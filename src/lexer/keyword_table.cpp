#include "lexer/keyword_table.hpp"

#include <cstring>
#include <string>

namespace Kelvo6 {

const KeywordTable& KeywordTable::instance() {
    static const KeywordTable table;
    return table;
}

// Built-in type names first, then the keywords, so that the eight type names that have a
// keyword of their own ("value" ... "map") end up with their keyword kind.
KeywordTable::KeywordTable() {
    for (const std::string& name : standardTypes)
        set(name.c_str(), BUILTIN_TYPE);
    for (int kind = 0; kind < KEYWORD_COUNT; ++kind)
        set(KEYWORD_WORDS[kind], static_cast<TokenType>(kind));
    for (const LaterKeyword& keyword : LATER_KEYWORDS)
        set(keyword.word, keyword.kind);
}

void KeywordTable::set(const char* word, TokenType kind) {
    const std::size_t length = std::strlen(word);
    const std::uint32_t key = keyOf(word, length);
    for (std::uint32_t i = slotOf(key);; i = (i + 1) % SLOTS) {
        Slot& slot = slots[i];
        if (slot.length == 0 ||
            (slot.key == key && slot.length == length && std::memcmp(slot.word, word, length) == 0)) {
            slot.key = key;
            slot.length = static_cast<std::uint8_t>(length);
            slot.kind = kind;
            std::memcpy(slot.word, word, length);
            return;
        }
    }
}

TokenType wordKind(std::string_view word) {
    return KeywordTable::instance().find(word.data(), word.size());
}

} // namespace Kelvo6
