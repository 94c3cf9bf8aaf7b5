// Generation from parsed sources: the pieces land in the right file and place.
#include "gen_builders.hpp"
#include "lexer/lexer.hpp"
#include "parser/parser.hpp"

namespace Kelvo6 {
namespace {

using namespace gen;

// Stops after parsing and hands the tree to the test, which can check its shape before it calls
// generate() itself. The tokens are kept in the fixture, so they outlive the local parser.
struct GenParsed : GenFixture {
    std::unique_ptr<AST> parse(const std::string& source) {
        tokens = Lexer(source).tokenize();
        Parser parser(tokens);
        return parser.parse();
    }
    TokenList tokens;
};

TEST_F(GenParsed, WindowScriptFunctionsFollowTheGlobalScriptInTheHeader) {
    auto ast = parse("function first() { return 1; }\n"
                     "kelvo Win {\n"
                     "    button ok { text = \"Go\"; }\n"
                     "}\n"
                     "Win.script {\n"
                     "    function second() { return first(); }\n"
                     "    on ok.click { second(); }\n"
                     "}\n");
    ASSERT_TRUE(ast->script);
    ASSERT_TRUE(ast->kelvo && ast->kelvo->script);
    gen.generate(*ast, "m", "i", false, false);
    const std::string header = headerOut.str();
    const size_t classes = header.find("// ===== Class helpers generated =====\n");
    const size_t first = header.find("Value first() {\n");
    const size_t second = header.find("Value second() {\n");
    ASSERT_NE(std::string::npos, classes);
    ASSERT_NE(std::string::npos, first);
    ASSERT_NE(std::string::npos, second);
    EXPECT_LT(classes, first);
    EXPECT_LT(first, second);
    EXPECT_NE(std::string::npos, header.find("Value second() {\n"
                                            "    kelvo_call_record kelvo_record(\"second\");\n"
                                            "    kelvo_line = 6;\n"
                                            "    return first();\n}\n\n"));

    const std::string main = mainOut.str();
    EXPECT_EQ(std::string::npos, main.find("Value second()"));
    // The window's own script supplies the handler.
    EXPECT_NE(std::string::npos, main.find("            case 1001: {\n"
                                           "            if (HIWORD(wParam) == BN_CLICKED) {\n"
                                           "                try {\n"
                                           "                    kelvo_call_record kelvo_record(\"ok.click\");\n"
                                           "                    kelvo_line = 7;\n"
                                           "second();\n"
                                           "                } catch (...) {\n"
                                           "                    kelvo_handler_failed(hWnd, "
                                           "\"ok.click\");\n"
                                           "                }\n"
                                           "            }\n"));
}

} // namespace
} // namespace Kelvo6
