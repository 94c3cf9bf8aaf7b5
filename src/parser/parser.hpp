#pragma once

// Recursive-descent parser: token vector in, AST out.
//
// There is no error recovery. The first syntax error ends the parse with a ParseError whose
// message ends in " at line N"; it also carries the place and a message that names the
// tokens by their text ("expected ')' but found '&&'"). A failed expectation (consume) first prints
//   [PARSER ERROR] Expected <kind>, got <kind> at line <n>: <message>
// to standard output; direct failures print nothing.
//
// Recursion is bounded: statements and expressions may nest at most MAX_NESTING levels, and an
// expression tree may be at most MAX_EXPR_HEIGHT nodes high (a flat chain a + b + ... builds a
// left-deep tree without recursing, so it is measured separately). Past either limit the parse
// fails with "Statement nesting too deep at line N" or "Expression nesting too deep at line N".
// Together they bound the depth of every tree the parser returns, so destroying or walking
// one recursively cannot exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "parser/brace_matches.hpp"
#include "parser/finished_tokens.hpp"
#include "parser/pending_list.hpp"
#include "lexer/source_diagnostic.hpp"
#include "lexer/token.hpp"
#include "lexer/token_list.hpp"

namespace Kelvo6 {

class ParseError : public SourceError {
public:
    using SourceError::SourceError;
};

// The located message for a parse failure with `message` at the token `found`: the message
// with a small first letter, and for "Expected ..." what was found instead.
std::string parseErrorDetail(const std::string& message, const Token& found);

class Parser {
public:
    static constexpr int MAX_NESTING = 256;
    static constexpr int MAX_EXPR_HEIGHT = 1024;

    // The parser reads the tokens in place; the list must outlive the parser.
    explicit Parser(const TokenList& tokens);
    Parser(TokenList&&) = delete;

    // Reads the whole token vector. Never returns null; raises on the first syntax error.
    std::unique_ptr<AST> parse();

    // From now on `finished` is told how far the tokens behind the cursor are done with. It
    // must outlive the parse.
    void reportFinishedTokens(FinishedTokens& finished) {
        finishedTokens = &finished;
        nextReport = 0;
    }

    // What a body stepped over by a skeleton parse is read as, and where it goes: a statement
    // list in braces (StmtList), a component body (Component), or whole items, read from
    // `open` on as the item loop reads them: consecutive components of a window (`count`
    // places of std::unique_ptr<Component> from `into` on; `open` is the first one's type
    // word), consecutive classes (`count` places of std::unique_ptr<ClassDef>; `open` is the
    // first "class"), or a function, head and body (FuncDef; `open` is where its head test
    // starts).
    enum class BodyKind : std::uint8_t { Statements, Component, Components, Classes, Function };
    struct DeferredBody {
        std::size_t open;  // the "{"
        std::size_t close; // the "}" that closes it
        void* into;
        BodyKind kind;
        std::uint32_t count;
        int nesting;
        int loopDepth;
    };
    // Told by a skeleton parse, as it goes, how many bodies it has recorded: all but the last
    // of them are final (the last may still grow by a class or component of its run), and
    // their places in the tree stay where they are.
    class RecordedBodies {
    public:
        virtual void recorded(std::size_t count) = 0;

    protected:
        ~RecordedBodies() = default;
    };

    // A skeleton parse: parse() steps over the bodies of functions, handlers, components and
    // classes whose "{" is closed, appending each to `into` (in source order) with an empty
    // place in the tree, to be read by parseDeferred, and tells `recorded` of each. The tree
    // is complete once every body has been read into it. `braces` and `into` must outlive
    // the parser. Runs of window components and classes are cut at about `tokensPerRun`
    // tokens. `into` is given room for a body per "{", so that recorded bodies never move and
    // can be read while the parse goes on.
    void deferBodies(const BraceMatches& braces, std::vector<DeferredBody>& into,
                     std::size_t tokensPerRun = SIZE_MAX, RecordedBodies* recorded = nullptr);
    // Reads one body recorded by a skeleton parse of the same tokens into its place, as the
    // parse without skeleton reads it there. False when it does not end just after its "}"
    // (the parse without skeleton would then go on elsewhere); raises as that parse does.
    bool parseDeferred(const DeferredBody& body);
    // Prints nothing on a failed expectation (it still raises): for parses that may be retried.
    void beQuiet() { quiet = true; }

    // Token cursor. Past the end, peek/peekNext yield an END_OF_FILE token on line 0.
    const Token& peek() const {
        return current < tokens.size() ? tokens[current] : endOfInput();
    }
    const Token& peekNext() const {
        return current + 1 < tokens.size() ? tokens[current + 1] : endOfInput();
    }
    bool isAtEnd() const { return peek().type == END_OF_FILE; }
    const Token& advance() {
        if (!isAtEnd()) {
            ++current;
        }
        // At the end this is the last token consumed; with nothing consumed yet, the end itself.
        if (current == 0 || current > tokens.size()) {
            return peek();
        }
        return tokens[current - 1];
    }
    bool match(TokenType kind) {
        if (peek().type != kind) return false;
        advance();
        return true;
    }
    // The message is a fixed text, so that the common path builds no string.
    const Token& consume(TokenType kind, const char* message);

    // Expressions, loosest level first.
    ExprPtr parseExpression();
    ExprPtr parseAssignment();
    ExprPtr parseOr();
    // The binary operators of `minLevel` and tighter (levels in parser_expressions.cpp).
    ExprPtr parseBinary(int minLevel);
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parsePostfix(ExprPtr expr, int height);
    ExprPtr parseBracketExpr(); // entered after "["

    // Statements. parseBlock is entered at "{"; the others after their keyword.
    StmtPtr parseStatement();
    // One statement of any form, without its line (parseStatement adds that).
    StmtPtr parseStatementForm();
    std::unique_ptr<BlockStmt> parseBlock();
    StmtPtr parseIfStmt();
    StmtPtr parseWhileStmt();
    StmtPtr parseForStmt();
    StmtPtr parseReturnStmt();
    StmtPtr parseThrowStmt();
    StmtPtr parseTryStmt();
    StmtPtr parseDeferStmt();
    StmtPtr parseExpectStmt();
    StmtPtr parseWhenStmt();
    bool beginsMapLiteral() const;
    static bool isKeyWord(const Token& token);
    ExprPtr parseMapLiteral();
    std::vector<WhenCase> parseWhenCases(ExprPtr& target, bool asExpression);

    // Declarations, each entered after its keyword (parseScript after "name . script").
    void parseImport(AST& ast);
    void parseUsing(AST& ast);
    void parseKelvo(AST& ast);
    void parseClass(AST& ast);
    void parseScript(AST& ast);
    void parseAble(AST& ast);

private:
    // What the function head test found at the current token.
    enum class FunctionHead { Begins, None, StrayTypeWord };

    const TokenList& tokens;
    std::size_t current = 0;
    // Where the tokens behind the cursor are reported done with, once the cursor is that far.
    FinishedTokens* finishedTokens = nullptr;
    std::size_t nextReport = SIZE_MAX;
    bool quiet = false;
    // Set for a skeleton parse (deferBodies).
    const BraceMatches* braces = nullptr;
    std::vector<DeferredBody>* deferred = nullptr;
    RecordedBodies* recordedBodies = nullptr;
    std::size_t tokensPerRun = SIZE_MAX;
    // Where the last brace was found in `braces`: the skeleton asks in token order.
    std::size_t braceHint = 0;
    // The braces up to this one have had their tokens asked for ahead (warmTokensAhead).
    std::size_t warmedBraces = 0;
    // What a skeleton parse would have destroyed (a window or script replaced by a later one)
    // while bodies recorded in it are still to be read.
    std::vector<std::unique_ptr<Kelvo>> retiredWindows;
    std::vector<std::unique_ptr<Script>> retiredScripts;
    // A skeleton parse that fails keeps the tree it was building: bodies recorded into it may
    // still be being read.
    std::unique_ptr<AST> abandonedTree;
    // The run of classes last begun (an index in `deferred`).
    std::size_t classRun = SIZE_MAX;
    // Current recursion depth over statements and expressions.
    int nesting = 0;
    // Height of the expression tree returned last by an expression operation.
    int lastHeight = 0;
    // Set by a "--" read as two minus signs: the next unary operand takes the second one.
    bool pendingNegation = false;
    // Loops around the statement being read; break and continue need one.
    int loopDepth = 0;
    // Compound assignments and steps read so far (see parseAssignment).
    int updatesRead = 0;
    // The statements and call arguments of the lists being read, innermost list last: each list
    // is moved into the tree once it is complete, into a vector of its exact size, instead of
    // growing one in the tree step by step.
    PendingList<StmtPtr> pendingStatements;
    PendingList<ExprPtr> pendingArguments;
    PendingList<Property> pendingProperties;

    // Counts one level of recursion for as long as it lives; fails past MAX_NESTING.
    class NestingGuard {
    public:
        NestingGuard(Parser& parser, const char* what);
        ~NestingGuard() { --parser.nesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser;
    };

    // Called where no token before the cursor is read again: between the items of the top
    // level, of a window, component, script or class body and between the statements of a
    // list. No lookahead goes back, and no reference to a token is kept, across these places.
    void passFinishedTokens() {
        if (current >= nextReport) nextReport = finishedTokens->finishedBefore(current);
    }

    // Stands in for every position past the end of the list.
    static const Token& endOfInput();

    [[noreturn]] void fail(const std::string& message) const;
    bool checkAt(std::size_t offset, TokenType kind) const {
        return current + offset < tokens.size() && tokens[current + offset].type == kind;
    }

    ExprPtr finishExpr(ExprPtr expr, int height);
    // An expression, or a step "target++" / "target--"; used where a statement or a for step
    // is read.
    ExprPtr parseExpressionOrStep();
    // target op= value and target++ / target-- are read as their long forms, target = target op
    // value. With the current token on the operator after `target`, checks that the target can
    // be assigned and holds no update itself (so the copies stay linear in the source), and
    // returns its second copy, read again from its first token `start` with `readTarget`.
    ExprPtr readTargetAgain(const Expr& target, std::size_t start,
                            ExprPtr (Parser::*readTarget)(), int updatesBefore);
    // The items of the program, up to its end, into `ast`.
    void readItems(const std::unique_ptr<AST>& ast);
    // In a skeleton parse, at the "{" of a body read as `kind`: records the body and steps past
    // its "}". False where the body is to be read now.
    bool deferBody(BodyKind kind, void* into);
    // In a skeleton parse: whether another body fits in `deferred` without moving it.
    bool roomToDefer() const { return deferred->size() < deferred->capacity(); }
    // Appends a body to `deferred` and tells whoever waits for it.
    void recordBody(const DeferredBody& body) {
        deferred->push_back(body);
        if (recordedBodies) recordedBodies->recorded(deferred->size());
    }
    // In a skeleton parse, before `places` gets one more: recorded runs point into it, so it
    // must not move. It is given room beforehand; should that fall short, the skeleton gives
    // up (and the program is read on one thread).
    template <class Place>
    void keepPlacesStill(const std::vector<Place>& places) const {
        if (deferred && places.size() == places.capacity()) fail("too many items to read ahead");
    }
    // In a skeleton parse, after a body was stepped over: asks for the tokens around the next
    // few "{"s (where the next heads are) before they are read. Stepping from head to head,
    // each head would otherwise wait for memory.
    void warmTokensAhead();
    // "{" statements "}".
    void readBracedStatements(StmtList& into);
    void readComponentBody(Component& component);
    void readClassBody(ClassDef& classDef);
    // A class from its name on.
    void readNamedClass(ClassDef& classDef);
    // In a skeleton parse, at a class name followed by a closed "{": steps past the class,
    // leaving an empty place for it in `ast.classes`, and adds it to the run of classes just
    // before it or to a new run. False where it is to be read now.
    bool deferClass(AST& ast);
    // Reads a run of classes recorded by deferClass into its places; false when they do not
    // all begin within it.
    bool readClassRun(std::unique_ptr<ClassDef>* places, std::uint32_t count, std::size_t close);
    void retireScript(std::unique_ptr<Script>& script);

    // The body of a loop, read with break and continue allowed.
    StmtList parseLoopBody();
    bool forHeadHasClauses() const;
    StmtPtr parseThreeClauseFor();
    ExprPtr parseNameLed(std::string name);

    std::unique_ptr<VarDeclStmt> parseBuiltinTypeDecl(const Token& typeToken);
    StmtPtr parseClassTypeDecl();
    StmtList parseBodyAfterHead(StmtPtr body);
    void readStatementsUntilBrace(StmtList& into);
    void skipTypeArguments();

    // Leaves the cursor on the function's name when it begins; `returnTypeAt` is the token of
    // the return type word read, NO_TOKEN for none.
    static constexpr std::size_t NO_TOKEN = SIZE_MAX;
    FunctionHead testFunctionHead(std::size_t& returnTypeAt);
    bool parenthesesOpenBody(std::size_t offset) const;
    // The "{" just after the parenthesised list that opens `offset` tokens ahead; NO_TOKEN
    // when something else follows it.
    std::size_t bodyAfterParentheses(std::size_t offset) const;
    // A function whose head test, begun at `headStart`, has begun it.
    std::unique_ptr<FuncDef> parseFunctionDef(std::size_t headStart, std::size_t returnTypeAt);
    void readFunctionDef(FuncDef& function, std::size_t returnTypeAt);
    // In a skeleton parse: records the whole function, head and body, to be read by a thread,
    // and steps past it. False where it is to be read now.
    bool deferFunction(std::size_t headStart, FuncDef& function);
    void readGlobalOrFail(AST& ast);

    bool readProperty(std::vector<Property>& into);
    // Appends to pendingProperties instead.
    bool readPendingProperty();
    bool readPropertyInto(std::vector<Property>* into);
    // type word, name, "{" at the cursor.
    bool componentHeadAt() const {
        const TokenType kind = peek().type;
        return (kind == IDENTIFIER || kind == BUILTIN_TYPE) && checkAt(1, IDENTIFIER) &&
               checkAt(2, LBRACE);
    }
    // A component from its head at the cursor on.
    std::unique_ptr<Component> parseComponent();
    // In a skeleton parse, at a component head of `kelvo` whose "{" is closed: steps past the
    // component, leaving an empty place for it in the window, and adds it to the run `run` (an
    // index in `deferred`, NONE for none) or to a new run. False where it is to be read now.
    bool deferComponent(Kelvo& kelvo, std::size_t& run);
    // Reads a run of components recorded by deferComponent into its places; false when they
    // do not all begin within it.
    bool readComponentRun(std::unique_ptr<Component>* places, std::uint32_t count,
                          std::size_t close);
    void storeScript(AST& ast, std::unique_ptr<Script> script);
    void readHandlerBody(Script& script, const std::string& target, const std::string& event);
};

} // namespace Kelvo6
