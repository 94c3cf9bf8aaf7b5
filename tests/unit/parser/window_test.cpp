// The window declaration, its components, properties and handlers, and the lenient reading.

#include <gtest/gtest.h>

#include <string>

#include "parser/parse_helpers.hpp"
#include "parser/tree_printer.hpp"

namespace Kelvo6 {
namespace test {
namespace {

// "name=value name=value" of a property list.
std::string printProperties(const std::vector<Property>& properties) {
    std::string out;
    for (const auto& property : properties) {
        // The emptiness of the text so far serves as the test for the first entry. That works
        // because every entry contributes at least its "=", so the text cannot still be empty at
        // the second one.
        out += (out.empty() ? "" : " ") + property.name + "=" + print(property.value.get());
    }
    return out;
}

TEST(Window, EmptyWindow) {
    auto ast = parseProgram("kelvo Main { }");
    ASSERT_TRUE(ast->kelvo);
    EXPECT_EQ(ast->kelvo->name, "Main");
    EXPECT_TRUE(ast->kelvo->properties.empty());
    EXPECT_TRUE(ast->kelvo->components.empty());
    // A window has no script object until a script block for it is read; a bare declaration leaves
    // the pointer null.
    EXPECT_FALSE(ast->kelvo->script);
}

// Values are kept as expression trees and not evaluated: "base * 2" stays a product and the name x
// stays a name. A braced list in value position becomes an array and "#102030" a colour literal.
// "size" is accepted here as a property name.
TEST(Window, PropertiesInSourceOrderWithAnyExpression) {
    auto ast = parseProgram("kelvo Main { title = x; width = 300; size = 300; text = \"hi\";\n"
                            "items = { 1, 2, 3 }; back = #102030; w = base * 2; }");
    EXPECT_EQ(printProperties(ast->kelvo->properties),
              "title=x width=300 size=300 text=\"hi\" items=(array 1 2 3) back=color:#102030 "
              "w=(* base 2)");
}

// A component type need not be a built-in word: "mywidget" is stored just as written. Handlers do
// not count as children, so "ok" has one event and no children.
TEST(Window, ComponentWithPropertyAndHandler) {
    auto ast = parseProgram("kelvo Main { button ok { text = t; on click { run(); } }\n"
                            "mywidget w { } }");
    const auto& components = ast->kelvo->components;
    // Asserted first because the lines below index both components.
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0]->type, "button");
    EXPECT_EQ(components[0]->name, "ok");
    EXPECT_EQ(printProperties(components[0]->properties), "text=t");
    ASSERT_EQ(components[0]->events.size(), 1u);
    // Handlers are looked up by event name, and each one is stored as its list of statements. at()
    // throws when the name is missing, which gtest reports as a failure of this test.
    EXPECT_EQ(print(components[0]->events.at("click")), "{(call run);}");
    EXPECT_TRUE(components[0]->children.empty());
    EXPECT_EQ(components[1]->type, "mywidget");
}

// The second handler replaces the first and is not appended to it. One entry remains, holding b
// and c but not the earlier a.
TEST(Window, LaterHandlerOfTheSameEventReplacesTheEarlier) {
    auto ast = parseProgram("kelvo M { button b { on click { a(); } on click { b(); c(); } } }");
    const auto& events = ast->kelvo->components[0]->events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(print(events.at("click")), "{(call b); (call c);}");
}

// "value" and "max" name properties when '=' follows. The strict item tests hold the other side:
// "max 100;" without the '=' is rejected as something that cannot stand in a component body.
TEST(Window, ValueIsAPropertyNameInComponents) {
    auto ast = parseProgram("kelvo M { slider s { value = 20; max = 100; } }");
    EXPECT_EQ(printProperties(ast->kelvo->components[0]->properties), "value=20 max=100");
}

// An input that must fail, the exact console output and the raised message. An empty console
// string requires that nothing was printed.
struct ErrorCase {
    const char* source;
    const char* console;
    const char* message;
};

class WindowError : public testing::TestWithParam<ErrorCase> {};

TEST_P(WindowError, ReportsAndRaises) {
    const ParseFailure failure = parseFailure(GetParam().source);
    // Ends the case early when the input parsed after all, and names the source, since there is
    // then no failure to compare.
    ASSERT_TRUE(failure.threw) << GetParam().source;
    EXPECT_EQ(failure.console, GetParam().console);
    EXPECT_EQ(failure.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowError,
    testing::Values(ErrorCase{"kelvo { }",
                              "[PARSER ERROR] Expected 44, got 69 at line 1: Expected kelvo name\n",
                              "Expected kelvo name at line 1"},
                    ErrorCase{"kelvo M title = 1;",
                              "[PARSER ERROR] Expected 69, got 44 at line 1: Expected '{'\n",
                              "Expected '{' at line 1"},
                    ErrorCase{"kelvo M {\n title = 1;\n",
                              "[PARSER ERROR] Expected 70, got 78 at line 3: "
                              "Expected '}'\n",
                              "Expected '}' at line 3"},
                    ErrorCase{"kelvo M { button b { on size { } } }",
                              "[PARSER ERROR] Expected 44, got 35 at line 1: Expected event name\n",
                              "Expected event name at line 1"},
                    ErrorCase{"kelvo M { button b { on click run(); } }",
                              "[PARSER ERROR] Expected 69, got 44 at line 1: Expected '{'\n",
                              "Expected '{' at line 1"},
                    ErrorCase{"kelvo M { button b { text = \"x\";",
                              "[PARSER ERROR] Expected 70, got 78 at "
                              "line 1: Expected '}'\n",
                              "Expected '}' at line 1"},
                    ErrorCase{"kelvo M { title = ; }", "", "Expected expression at line 1"},
                    ErrorCase{"kelvo M { button b { on click { x = ; } } }", "",
                              "Expected expression at line 1"}));

} // namespace
} // namespace test
} // namespace Kelvo6
