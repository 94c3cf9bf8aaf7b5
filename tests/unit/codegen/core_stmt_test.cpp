// Statement translation: every statement form and its exact lines, written at level 1.
#include <functional>

#include "codegen/runtime/prelude.hpp"
#include "core_test_support.hpp"

namespace Kelvo6 {
namespace {

using namespace build;

// One row of the statement table: a label for failure messages, a factory for the tree and the
// exact text expected at level 1.
struct StmtCase {
    const char* what;
    // A factory rather than a finished tree, because StmtPtr is a move-only owner and an
    // initializer list can only copy its elements. The tree is built when the row is run.
    std::function<StmtPtr()> make;
    std::string expected;
};

// Puts one statement in each branch. An else-if is made by passing another ifStmt as elseS.
StmtPtr ifStmt(ExprPtr cond, StmtPtr thenS, StmtPtr elseS = nullptr) {
    auto s = std::make_unique<IfStmt>();
    s->condition = std::move(cond);
    s->thenBranch.push_back(std::move(thenS));
    // A null else must not be pushed: the empty branch is what makes the translator leave out the
    // else block.
    if (elseS) s->elseBranch.push_back(std::move(elseS));
    return s;
}

// An assignment is a binary expression with the operator =, wrapped in an expression statement.
StmtPtr assign(const std::string& name, ExprPtr value) {
    return exprStmt(bin(id(name), "=", std::move(value)));
}

// Each pair is a type name and the number its case yields, so the number in the output tells which
// case was written. The name else marks the fallback case.
std::vector<WhenCase> whenCases(std::vector<std::pair<std::string, int>> typed) {
    std::vector<WhenCase> out;
    for (auto& c : typed)
        out.push_back(WhenCase{c.first, num(c.second)});
    return out;
}

// init, condition and step may each be null; a null clause leaves its place in the generated for
// header empty.
StmtPtr threeClauseFor(StmtPtr init, ExprPtr condition, ExprPtr step, StmtList body) {
    auto f = std::make_unique<ThreeClauseForStmt>();
    f->init = std::move(init);
    f->condition = std::move(condition);
    f->step = std::move(step);
    f->body = std::move(body);
    return f;
}

// A statement kind the translator does not know.
struct StrangeStmt : Stmt {};

// The text around a for-each body at level 1. The iterable is always xs, and the body goes two
// levels deeper than the statement, at twelve spaces.
const std::string forHead = "    {\n"
                            "        Value _it = xs;\n"
                            "        auto& _arr = _it.loopElements();\n"
                            "        for (size_t _k = 0; _k < _arr.size(); ++_k) {\n"
                            "            Value _e = _arr[_k];\n";
const std::string forTail = "        }\n"
                            "    }\n";

// The line declaring the loop variable is passed without indentation because the translator writes
// it at column 0. The body is always a bare return.
std::string forWith(const std::string& variableLine) {
    return forHead + variableLine + "            return;\n" + forTail;
}

const std::vector<StmtCase>& stmtCases() {
    // Built once, on the first call. Expression statements and the initializers of declarations
    // start at column 0, while keywords and braces follow the indentation level; the odd line
    // breaks and gaps are part of the exact text compared. A missing initializer gets a default
    // that fits the type: 0, false, 0.0, an empty string, array or map, and nullptr for value and
    // class types.
    static const std::vector<StmtCase> cases = {
        {"bare return", [] { return ret(); }, "    return;\n"},
        {"return value", [] { return ret(id("x")); }, "    return x;\n"},
        {"throw", [] { return std::make_unique<ThrowStmt>(str("bad")); },
         "    throw std::string(\"bad\");\n"},
        {"expression statement unindented", [] { return assign("x", bin(id("x"), "+", num(1))); },
         "(x += 1);\n"},
        {"empty expression statement", [] { return exprStmt(nullptr); }, ""},
        {"int declaration", [] { return varDecl("int", "n", num(5)); },
         "    long long n = \nValue(5).asLong();\n"},
        {"bool declaration", [] { return varDecl("bool", "b", lit(Value(true))); },
         "    bool b = \nValue(true).asBool();\n"},
        {"double declaration", [] { return varDecl("double", "d", lit(Value(1.5))); },
         "    double d = \nValue(1.5).asFloat();\n"},
        {"string declaration", [] { return varDecl("string", "s", str("a")); },
         "    std::string s = \nValue(std::string(\"a\")).asString();\n"},
        {"value declaration without init", [] { return varDecl("value", "v"); },
         "    Value v = \nnullptr;\n"},
        {"int declaration without init", [] { return varDecl("int", "n"); }, "    long long n = \n0;\n"},
        {"bool declaration without init", [] { return varDecl("bool", "b"); },
         "    bool b = \nfalse;\n"},
        {"double declaration without init", [] { return varDecl("double", "d"); },
         "    double d = \n0.0;\n"},
        {"string declaration without init", [] { return varDecl("string", "s"); },
         "    std::string s = \nstd::string();\n"},
        {"array declaration without init", [] { return varDecl("array", "xs"); },
         "    Value xs = \nValue(std::vector<Value>());\n"},
        {"map declaration without init", [] { return varDecl("map", "m"); },
         "    Value m = \nValue(std::map<std::string, Value>());\n"},
        {"class declaration without init", [] { return varDecl("Point", "p"); },
         "    Value p = \nnullptr;\n"},
        {"array declaration", [] { return varDecl("array", "xs", id("ys")); },
         "    Value xs = \nys;\n"},
        {"if without else", [] { return ifStmt(id("c"), assign("x", num(1))); },
         "    if (c) {\n(x = 1);\n    }\n"},
        {"if with else", [] { return ifStmt(id("c"), assign("x", num(1)), assign("x", num(2))); },
         "    if (c) {\n(x = 1);\n    }\n    else {\n(x = 2);\n    }\n"},
        {"else-if chain",
         [] {
             // The second if is the only statement of the else branch, so it comes out nested
             // inside the else braces, one level deeper, and not as a C++ else if.
             return ifStmt(id("a"), exprStmt(call("f")),
                           ifStmt(id("b"), exprStmt(call("g")), ret()));
         },
         "    if (a) {\nf();\n    }\n    else {\n        if (b) {\ng();\n        }\n"
         "        else {\n            return;\n        }\n    }\n"},
        {"while",
         [] {
             auto w = std::make_unique<WhileStmt>();
             w->condition = bin(id("i"), "<", num(3));
             // The sum assigned back to i is shortened to i += 1. The body mixes an expression,
             // written at column 0, with a return indented to level 2, to pin both.
             w->body = stmts(assign("i", bin(id("i"), "+", num(1))), ret());
             return w;
         },
         "    while ((i < 3)) {\n(i += 1);\n        return;\n    }\n"},
        {"block",
         [] {
             auto b = std::make_unique<BlockStmt>();
             // The empty inner block still writes its pair of braces.
             b->statements = stmts(ret(), std::make_unique<BlockStmt>());
             return b;
         },
         "    {\n        return;\n        {\n        }\n    }\n"},
        {"try",
         [] {
             auto t = std::make_unique<TryStmt>();
             t->tryBody = stmts(std::make_unique<ThrowStmt>(str("x")));
             // The handler is catch (...), which names no exception object, so a catch variable is
             // filled by Value::fromCaught() as the first line of the handler.
             t->catchVar = "e";
             t->catchBody = stmts(ret());
             return t;
         },
         "    try {\n        throw std::string(\"x\");\n    } catch (...) {\n"
         "        Value e = Value::fromCaught();\n        return;\n    }\n"},
        {"try without a catch variable",
         [] {
             // catchVar stays empty, so no variable is declared, but the catch block is still
             // written and swallows the exception.
             auto t = std::make_unique<TryStmt>();
             t->tryBody = stmts(ret());
             return t;
         },
         "    try {\n        return;\n    } catch (...) {\n    }\n"},
        {"expect with a Value message",
         [] { return std::make_unique<ExpectStmt>(id("c"), bin(str("n="), "+", id("n"))); },
         "    if (!(\nc    )) {\n        std::string __expect_msg = \n"
         "Value((std::string(\"n=\") + n)).asString()        ;\n"
         "        throw std::runtime_error(__expect_msg);\n    }\n"},
        {"for untyped", [] { return forEach("", "x", id("xs"), stmts(ret())); },
         forWith("Value x = _e;\n")},
        {"for value", [] { return forEach("value", "x", id("xs"), stmts(ret())); },
         forWith("Value x = _e;\n")},
        {"for Value", [] { return forEach("Value", "x", id("xs"), stmts(ret())); },
         forWith("Value x = _e;\n")},
        {"three-clause for declaring its variable",
         [] {
             // The declaration is moved in front of the loop, into a block of its own that limits
             // the scope of i, and the first clause of the header stays empty. The step keeps its
             // full form, i = (i + 1), unlike the assignment in the while case.
             return threeClauseFor(varDecl("int", "i", num(0)), bin(id("i"), "<", id("n")),
                                   bin(id("i"), "=", bin(id("i"), "+", num(1))),
                                   stmts(std::make_unique<ContinueStmt>()));
         },
         "    {\n"
         "        long long i = \nValue(0).asLong();\n"
         "        for (; (i < n); (i = (i + 1))) {\n"
         "            continue;\n"
         "        }\n"
         "    }\n"},
        {"three-clause for with an expression first",
         [] {
             // As the first clause, the expression is indented to the level of its block, unlike
             // an ordinary expression statement. With condition and step null the header is for (;
             // ; ), which runs until the break.
             return threeClauseFor(exprStmt(bin(id("i"), "=", num(5))), nullptr, nullptr,
                                   stmts(std::make_unique<BreakStmt>()));
         },
         "    {\n"
         "        (i = 5);\n"
         "        for (; ; ) {\n"
         "            break;\n"
         "        }\n"
         "    }\n"},
        {"three-clause for without clauses",
         [] { return threeClauseFor(nullptr, nullptr, nullptr, stmts()); },
         "    {\n"
         "        for (; ; ) {\n"
         "        }\n"
         "    }\n"},
        {"break", [] { return std::make_unique<BreakStmt>(); }, "    break;\n"},
        {"continue", [] { return std::make_unique<ContinueStmt>(); }, "    continue;\n"},
        {"for int", [] { return forEach("int", "i", id("xs"), stmts(ret())); },
         forWith("long long i = (long long)(_e);\n")},
        {"for double", [] { return forEach("double", "d", id("xs"), stmts(ret())); },
         forWith("double d = (double)(_e);\n")},
        {"for string", [] { return forEach("string", "s", id("xs"), stmts(ret())); },
         forWith("std::string s = _e.toString();\n")},
        {"for std::string", [] { return forEach("std::string", "s", id("xs"), stmts(ret())); },
         forWith("std::string s = _e.toString();\n")},
        {"for bool", [] { return forEach("bool", "b", id("xs"), stmts(ret())); },
         forWith("bool b = (bool)(_e);\n")},
        {"for class", [] { return forEach("Point", "p", id("xs"), stmts(ret())); },
         forWith("Value p = _e;\n")},
        {"expect without message", [] { return std::make_unique<ExpectStmt>(id("c"), nullptr); },
         "    if (!(\nc    )) {\n"
         "        throw std::runtime_error(\"expect condition failed\");\n    }\n"},
        {"expect with message",
         [] { return std::make_unique<ExpectStmt>(bin(id("n"), ">", num(0)), str("m")); },
         "    if (!(\n(n > 0)    )) {\n        std::string __expect_msg = \n"
         "std::string(\"m\")        ;\n        throw std::runtime_error(__expect_msg);\n    }\n"},
        {"when",
         [] {
             // The target is stored once and then tested case by case: if for the first type, else
             // if for the second, else at the end. The result variable is declared before the
             // block so that it can still be read after it.
             return std::make_unique<WhenStmt>(id("x"),
                                               whenCases({{"int", 1}, {"string", 2}, {"else", 3}}));
         },
         "    Value __when_result_0;\n"
         "    {\n"
         "        Value __when_target_0 = \n"
         "x        ;\n"
         "        if \n"
         "        (__when_target_0.is(\"int\")) {\n"
         "            __when_result_0 = \n"
         "1            ;\n"
         "        }\n"
         "        else if \n"
         "        (__when_target_0.is(\"string\")) {\n"
         "            __when_result_0 = \n"
         "2            ;\n"
         "        }\n"
         "        else {\n"
         "            __when_result_0 = \n"
         "3            ;\n"
         "        }\n"
         "    }\n"},
        {"when starting with else",
         [] {
             // The else case is held back until the typed cases are written, so Point opens the
             // chain with a plain if although it comes second.
             return std::make_unique<WhenStmt>(id("x"), whenCases({{"else", 0}, {"Point", 1}}));
         },
         "    Value __when_result_0;\n"
         "    {\n"
         "        Value __when_target_0 = \n"
         "x        ;\n"
         "        if \n"
         "        (__when_target_0.is(\"Point\")) {\n"
         "            __when_result_0 = \n"
         "1            ;\n"
         "        }\n"
         "        else {\n"
         "            __when_result_0 = \n"
         "0            ;\n"
         "        }\n"
         "    }\n"},
        {"when with else in the middle and a second else",
         [] {
             // The first else wins: its value 2 ends up in the final branch, and the value 4 of
             // the second else is not written at all. The typed cases before and after it keep
             // their order.
             return std::make_unique<WhenStmt>(
                 id("x"), whenCases({{"int", 1}, {"else", 2}, {"string", 3}, {"else", 4}}));
         },
         "    Value __when_result_0;\n"
         "    {\n"
         "        Value __when_target_0 = \n"
         "x        ;\n"
         "        if \n"
         "        (__when_target_0.is(\"int\")) {\n"
         "            __when_result_0 = \n"
         "1            ;\n"
         "        }\n"
         "        else if \n"
         "        (__when_target_0.is(\"string\")) {\n"
         "            __when_result_0 = \n"
         "3            ;\n"
         "        }\n"
         "        else {\n"
         "            __when_result_0 = \n"
         "2            ;\n"
         "        }\n"
         "    }\n"},
        {"when with only else",
         [] {
             // With no typed case there is nothing to test, so the value is assigned in a bare
             // block.
             return std::make_unique<WhenStmt>(id("x"), whenCases({{"else", 5}}));
         },
         "    Value __when_result_0;\n"
         "    {\n"
         "        Value __when_target_0 = \n"
         "x        ;\n"
         "        {\n"
         "            __when_result_0 = \n"
         "5            ;\n"
         "        }\n"
         "    }\n"},
        {"when without cases", [] { return std::make_unique<WhenStmt>(id("x"), whenCases({})); },
         "    Value __when_result_0;\n    {\n        Value __when_target_0 = \nx        ;\n    "
         "}\n"},
        {"defer", [] { return std::make_unique<DeferStmt>(exprStmt(call("print", id("x")))); },
         "    // defer: scheduled cleanup\n"
         "    auto __dcleanup_0 = [&]() {\n"
         "std::cout << Value(x).toString() << std::endl;\n"
         "    };\n"
         "    auto __dguard_0 = std::shared_ptr<void>((void*)1, [__dcleanup_0](void*) { "
         "__dcleanup_0(); });\n"
         "    (void)__dguard_0;\n"},
        {"defer of a block",
         [] {
             // In the generated C++ this return leaves only the cleanup lambda, not the function
             // around it. The guard's deleter calls that lambda when the guard is destroyed at the
             // end of its scope; the pointer value 1 is just a placeholder and is not
             // dereferenced.
             auto b = std::make_unique<BlockStmt>();
             b->statements = stmts(ret());
             return std::make_unique<DeferStmt>(std::move(b));
         },
         "    // defer: scheduled cleanup\n"
         "    auto __dcleanup_0 = [&]() {\n"
         "        {\n"
         "            return;\n"
         "        }\n"
         "    };\n"
         "    auto __dguard_0 = std::shared_ptr<void>((void*)1, [__dcleanup_0](void*) { "
         "__dcleanup_0(); });\n"
         "    (void)__dguard_0;\n"},
        {"declaration of a range", [] { return varDecl("array", "r", range(num(1), num(2))); },
         "    Value r = \n"
         "([&]() -> Value {\n"
         "        std::vector<Value> _r;\n"
         "        long long _si = (long long)(1);\n"
         "        long long _ei = (long long)(2);\n"
         "        long long _sti = 1ll;\n"
         "        if (_sti == 0) _sti = 1ll;\n"
         "        for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) {\n"
         "            Value _cur = _i;\n"
         "            _r.push_back(_cur);\n"
         "        }\n"
         "        return Value(_r);\n"
         "    })();\n"},
        {"unknown kind", [] { return std::make_unique<StrangeStmt>(); },
         "    /* unknown stmt */\n"},
    };
    return cases;
}

// Each case gets a fresh core, so the when and defer numbers start at 0.
TEST(CoreStatements, StatementForms) {
    for (const auto& c : stmtCases()) {
        // Buffers, level and core are all local to the loop, so no row depends on the rows before
        // it and they can be reordered freely.
        TextBuffer mainOut, headerOut;
        int indent = 1;
        CodeGeneratorCore core(mainOut, headerOut, indent);
        // s owns the tree and generateStmt gets a plain pointer, so s has to live through the
        // call.
        StmtPtr s = c.make();
        core.generateStmt(s.get());
        EXPECT_EQ(mainOut.str(), c.expected) << c.what;
        // A statement that opened a level without closing it would leave a higher number here,
        // even if its own text looked right.
        EXPECT_EQ(indent, 1) << c.what;
        // Statements write to the main output alone; the header buffer must stay empty.
        EXPECT_EQ(headerOut.str(), "") << c.what;
    }
}

TEST_F(CoreTest, NullStatementWritesNothing) {
    EXPECT_EQ(stmtText(nullptr), "");
    // A defer without a statement still writes its lambda and guard, with an empty body, and still
    // takes a number.
    auto d = std::make_unique<DeferStmt>(nullptr);
    // The fixture starts at level 0, so these lines have no indentation, unlike the defer rows of
    // the table.
    EXPECT_EQ(stmtText(d.get()),
              "// defer: scheduled cleanup\n"
              "auto __dcleanup_0 = [&]() {\n"
              "};\n"
              "auto __dguard_0 = std::shared_ptr<void>((void*)1, [__dcleanup_0](void*) { "
              "__dcleanup_0(); });\n"
              "(void)__dguard_0;\n");
}

TEST_F(CoreTest, AddLineIndentsByFourSpaces) {
    // The core reads the level at each call, so changing it after construction takes effect at
    // once: 3 levels give twelve spaces.
    indent = 3;
    core.addLine("x");
    indent = 0;
    // At level 0 an empty text still ends its line, which gives the second newline in the expected
    // string.
    core.addLine("");
    EXPECT_EQ(mainOut.str(), "            x\n\n");
}

TEST_F(CoreTest, ValueDefinitionGoesToTheHeaderOnly) {
    // The text put in first shows that the definition is appended and does not replace what the
    // header already holds.
    headerOut << "// before\n";
    core.generateValueDefinition();
    // Compared with the text the runtime prelude supplies, so a change to that text needs no
    // change here.
    EXPECT_EQ(headerOut.str(), "// before\n" + runtimeValueDefinitionText());
    EXPECT_EQ(mainOut.str(), "");
    EXPECT_EQ(indent, 0);
}

} // namespace
} // namespace Kelvo6
