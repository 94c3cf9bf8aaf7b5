// The compiler's parse gives the tokens behind it back as it goes. What is decided by tokens
// already given back (a reserved name, the "{" that a too-early end leaves open) comes out as
// it does from a parse that keeps every token, and so does the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "capture_stdout.hpp"
#include "codegen/names/reserved_names.hpp"
#include "driver/front_end_stages.hpp"
#include "lexer/lexer.hpp"
#include "parser/unclosed_brace.hpp"

namespace Kelvo6 {
namespace {

using testing_support::captureStdout;

// `first` inside a script, followed by enough small functions to fill several token chunks
// and by `last`.
std::string withManyFunctionsAfter(const std::string& first, const std::string& last = "}\n") {
    std::string source = "app.script {\n" + first;
    const std::size_t functions = 3 * TokenList::CHUNK_TOKENS / 8 + 100;
    for (std::size_t i = 0; i < functions; ++i)
        source += "    g" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n";
    return source + last;
}

int linesIn(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct Outcome {
    bool parsed = false;
    std::string printed;
    std::string refusal; // the reserved-name error, "" for none
    std::size_t functions = 0;
};

std::string messageOf(const std::exception_ptr& error) {
    if (!error) return "";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// As the compiler parses: the tokens go as the parse leaves them behind.
Outcome parseGivingBack(const std::string& source) {
    Lexer lexer(source);
    TokenList tokens = lexer.tokenize();
    Outcome outcome;
    std::unique_ptr<AST> ast;
    std::exception_ptr refusal;
    outcome.printed = captureStdout(
        [&] { outcome.parsed = runParseStageCheckingNames(tokens, ast, refusal); });
    outcome.refusal = messageOf(refusal);
    if (ast && ast->script) outcome.functions = ast->script->functions.size();
    return outcome;
}

// The same decisions with every token kept.
Outcome parseKeeping(const std::string& source) {
    Lexer lexer(source);
    const TokenList tokens = lexer.tokenize();
    Outcome outcome;
    Parser parser(tokens);
    std::unique_ptr<AST> ast;
    outcome.printed = captureStdout([&] { outcome.parsed = runParseStage(parser, ast); });
    if (ast) {
        try {
            checkReservedNames(tokens);
        } catch (const std::exception& e) {
            outcome.refusal = e.what();
        }
        if (ast->script) outcome.functions = ast->script->functions.size();
    }
    return outcome;
}

TEST(ParseStage, ATreeReadAcrossGivenBackTokensIsWhole) {
    const std::string source = withManyFunctionsAfter("    f() { value x = 1; return x; }\n");
    const Outcome given = parseGivingBack(source);
    const Outcome kept = parseKeeping(source);
    ASSERT_TRUE(given.parsed) << given.printed;
    EXPECT_EQ(given.functions, kept.functions);
    EXPECT_EQ(given.refusal, "");
    EXPECT_EQ(given.printed, kept.printed);
}

TEST(ParseStage, AReservedNameInGivenBackTokensIsStillRefused) {
    for (const std::string first : {"    f() {\n        value kv_near = 1;\n    }\n",
                                    "    print(value x) { return x; }\n",
                                    "    f() { value h_ok = 1; return h_ok; }\n"}) {
        const std::string source = withManyFunctionsAfter(first);
        const Outcome given = parseGivingBack(source);
        ASSERT_TRUE(given.parsed) << first;
        EXPECT_EQ(given.refusal, parseKeeping(source).refusal) << first;
    }
    EXPECT_NE(parseGivingBack(withManyFunctionsAfter("    f() {\n        value kv_near = 1;\n    }\n"))
                  .refusal.find("'kv_near' at line 3"),
              std::string::npos);
}

TEST(ParseStage, AnUnclosedBraceOpenedInGivenBackTokensIsFound) {
    // The script's own "{" is read long before the source ends without its "}".
    const Outcome unclosed = parseGivingBack(withManyFunctionsAfter("", ""));
    EXPECT_FALSE(unclosed.parsed);
    EXPECT_NE(unclosed.printed.find("Error: Parse error: Unclosed '{' at line 1\n"),
              std::string::npos);
    // The "}" of an if near the end closes its function, found by the indentation.
    const std::string source = withManyFunctionsAfter(
        "", "    test() {\n        if (true) {\n            print(1);\n    }\n    other() { }\n}\n");
    const int ifLine = linesIn(withManyFunctionsAfter("", "")) + 2;
    const Outcome late = parseGivingBack(source);
    EXPECT_FALSE(late.parsed);
    EXPECT_NE(late.printed.find("Error: Parse error: Unclosed '{' at line " +
                                std::to_string(ifLine) + "\n"),
              std::string::npos)
        << late.printed.substr(0, 400);
    Lexer lexer(source);
    EXPECT_EQ(findUnclosedBrace(lexer.tokenize()).line, ifLine);
}

} // namespace
} // namespace Kelvo6
