// Runs the lexer on a text and keeps both the tokens and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexer/lexer.hpp"

namespace lexer_test {

struct Lexed {
    std::vector<Kelvo6::Token> tokens;
    std::string output;
};

inline Lexed lex(const std::string& source) {
    Kelvo6::Lexer lexer(source);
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
inline std::vector<int> kindsOf(const std::vector<Kelvo6::Token>& tokens) {
    std::vector<int> kinds;
    for (const auto& token : tokens)
        kinds.push_back(token.type);
    return kinds;
}

inline std::vector<std::string> lexemesOf(const std::vector<Kelvo6::Token>& tokens) {
    std::vector<std::string> lexemes;
    for (const auto& token : tokens)
        lexemes.push_back(token.lexeme);
    return lexemes;
}

} // namespace lexer_test
