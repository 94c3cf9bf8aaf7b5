// Runs the lexer on a text and keeps both the tokens and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexer/lexer.hpp"

namespace lexer_test {

struct Lexed {
    Kelvo6::TokenList tokens;
    std::string output;
};

// The lexer gets its own copy of the source, which the tokens keep alive: callers pass
// temporaries and keep the tokens.
inline Lexed lex(const std::string& source) {
    Kelvo6::Lexer lexer{std::string(source)};
    ::testing::internal::CaptureStdout();
    Lexed result;
    try {
        result.tokens = lexer.tokenize();
    } catch (...) {
        ::testing::internal::GetCapturedStdout();
        throw;
    }
    result.output = ::testing::internal::GetCapturedStdout();
    return result;
}

// The kinds of all tokens, END_OF_FILE included.
inline std::vector<int> kindsOf(const Kelvo6::TokenList& tokens) {
    std::vector<int> kinds;
    for (const auto& token : tokens)
        kinds.push_back(token.type);
    return kinds;
}

inline std::vector<std::string> lexemesOf(const Kelvo6::TokenList& tokens) {
    std::vector<std::string> lexemes;
    for (const auto& token : tokens)
        lexemes.push_back(token.str());
    return lexemes;
}

} // namespace lexer_test
