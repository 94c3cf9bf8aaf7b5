// The words that are not plain identifiers: keywords and built-in type names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lexer/token.hpp"

namespace Kelvo6 {

// An open-addressing table hashed on a word's length and its first and last two bytes, with a
// multiplier under which no two of the words share a slot: a lookup is one slot and, only for a
// word that is in the table, one short comparison.
class KeywordTable {
public:
    static const KeywordTable& instance();

    // The kind of the word: its keyword or built-in type kind, or IDENTIFIER.
    TokenType find(const char* word, std::size_t length) const {
        if (length < 2 || length > LONGEST_WORD) return IDENTIFIER;
        const std::uint32_t key = keyOf(word, length);
        for (std::uint32_t i = slotOf(key);; i = (i + 1) % SLOTS) {
            const Slot& slot = slots[i];
            if (slot.length == 0) return IDENTIFIER;
            if (slot.key == key && slot.length == length && sameMiddle(slot.word, word, length))
                return slot.kind;
        }
    }

private:
    // The longest keyword or built-in type name ("container").
    static constexpr std::size_t LONGEST_WORD = 9;
    static constexpr std::uint32_t SLOTS = 256;
    static constexpr std::uint32_t MULTIPLIER = 0x1c2afb7d;

    struct Slot {
        std::uint32_t key = 0;
        std::uint8_t length = 0;
        TokenType kind = IDENTIFIER;
        char word[LONGEST_WORD] = {};
    };
    Slot slots[SLOTS];

    KeywordTable();
    void set(const char* word, TokenType kind);

    // Two words with the same key differ in length or in a middle byte.
    static std::uint32_t keyOf(const char* word, std::size_t length) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(word[i])); };
        return (byte(0) | byte(1) << 8 | byte(length - 2) << 16 | byte(length - 1) << 24) +
               static_cast<std::uint32_t>(length);
    }
    // The bytes between the first two and the last two, which the key does not hold.
    static bool sameMiddle(const char* a, const char* b, std::size_t length) {
        for (std::size_t i = 2; i + 2 < length; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    static std::uint32_t slotOf(std::uint32_t key) { return (key * MULTIPLIER) >> 24; }
};

} // namespace Kelvo6
