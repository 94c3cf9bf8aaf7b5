// CodeGeneratorCore basics: construction, line output, string escaping, the runtime Value text
// and the collector of called function names.
#include "codegen/code_generator_core.hpp"

#include <cstdio>

#include "codegen/runtime_prelude.hpp"

namespace Kelvo6 {

CodeGeneratorCore::CodeGeneratorCore(std::stringstream& mainOut, std::stringstream& headerOut,
                                     int& indent)
    : mainOut(mainOut), headerOut(headerOut), indent(indent) {}

CodeGeneratorCore::~CodeGeneratorCore() = default;

std::string CodeGeneratorCore::indentText(int level) {
    // A level of zero or below gives no indent. Without the test, a negative level would turn into
    // a huge size_t and std::string would throw. Level 2 gives eight spaces.
    return level > 0 ? std::string(static_cast<std::size_t>(level) * 4, ' ') : std::string();
}

// The indent goes before the first line only, so a text with line breaks inside keeps its later
// lines as they are.
void CodeGeneratorCore::addLine(const std::string& text) {
    mainOut << indentText(indent) << text << "\n";
}

void CodeGeneratorCore::generateValueDefinition() {
    headerOut << runtimeValueDefinitionText();
}

namespace {

bool isHexDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOctalDigit(unsigned char c) {
    return c >= '0' && c <= '7';
}

} // namespace

// Returns the inside of a C++ string literal without the outer quotes. The caller has to put
// quotes around it, because the splits made below close one literal and open the next. Bytes from
// 32 up, including those of UTF-8 text, pass through unchanged except for the quote and the
// backslash.
std::string CodeGeneratorCore::escapeString(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Where char is signed, a byte of 128 or more would be negative and count as below 32, so
        // the comparison is made on the unsigned value.
        const unsigned char byte = static_cast<unsigned char>(s[i]);
        const bool hasNext = i + 1 < s.size();
        const unsigned char next = hasNext ? static_cast<unsigned char>(s[i + 1]) : 0;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        // For a zero byte followed by '7' the output is \0" "7. Written together, \07 would be the
        // single character 7.
        case 0:
            out += "\\0";
            // An octal digit right after would become part of the escape: end the literal
            // here and let the next one start (adjacent literals are joined by C++).
            if (hasNext && isOctalDigit(next)) out += "\" \"";
            break;
        default:
            // Newline, carriage return and tab have their own cases above. Byte 1 followed by 'b'
            // becomes \x01" "b, since \x01b would be read as the one byte 0x1b. The longest escape
            // is four characters and a terminator, which fits the buffer.
            if (byte < 32) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", byte);
                out += buf;
                // A hexadecimal escape takes every hexadecimal digit that follows.
                if (hasNext && isHexDigit(next)) out += "\" \"";
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    return out;
}

// Walks the expression with an explicit stack: operator chains written flat in the source can
// be far deeper than the call stack allows.
void CodeGeneratorCore::collectCalls(const Expr* root, std::set<std::string>& names) {
    // The last child pushed is visited first, so calls are not met in source order. The result is
    // a set, so this changes nothing.
    std::vector<const Expr*> pending{root};
    auto push = [&pending](const ExprPtr& child) { pending.push_back(child.get()); };
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        // Children are pushed without a check, so an absent part, such as a comprehension without
        // a condition, arrives here as null and is dropped.
        if (!e) continue;
        if (auto call = dynamic_cast<const CallExpr*>(e)) {
            names.insert(call->name);
            // x.f(args) may call the library function f(x, args).
            const auto* member = dynamic_cast<const BinaryExpr*>(call->callee.get());
            const auto* method =
                member && member->op == "." ? dynamic_cast<const IdentifierExpr*>(member->right.get())
                                            : nullptr;
            // The method name is added only when the library table is set and lists it: s.upper()
            // adds "upper" if the library has a function of that name.
            if (method && libraryReturnTypes && libraryReturnTypes->count(method->name))
                names.insert(method->name);
            // The receiver can hold calls of its own: in f(x).g() the call of f is found through
            // the left side.
            if (member) push(member->left);
            for (const auto& arg : call->args)
                push(arg);
        } else if (auto bin = dynamic_cast<const BinaryExpr*>(e)) {
            push(bin->left);
            push(bin->right);
        } else if (auto un = dynamic_cast<const UnaryExpr*>(e)) {
            push(un->operand);
        } else if (auto arr = dynamic_cast<const ArrayExpr*>(e)) {
            for (const auto& el : arr->elements)
                push(el);
        } else if (auto idx = dynamic_cast<const IndexExpr*>(e)) {
            push(idx->object);
            push(idx->index);
        } else if (auto range = dynamic_cast<const RangeExpr*>(e)) {
            // The filter is held as a bare name rather than as a call node, so the walk would not
            // find it by itself.
            if (!range->filterName.empty()) names.insert(range->filterName);
            push(range->start);
            push(range->end);
            push(range->step);
        } else if (auto ctor = dynamic_cast<const ObjectCtorExpr*>(e)) {
            for (const auto& field : ctor->fields)
                push(field.second);
        } else if (auto lc = dynamic_cast<const ListComprehensionExpr*>(e)) {
            push(lc->element);
            push(lc->iterable);
            push(lc->condition);
        } else if (auto tern = dynamic_cast<const TernaryExpr*>(e)) {
            push(tern->condition);
            push(tern->thenExpr);
            push(tern->elseExpr);
        } else if (auto is = dynamic_cast<const IsExpr*>(e)) {
            push(is->value);
        }
        // Literals, identifiers, therebe and have call nothing.
    }
}

// Statements are walked by recursion, one level per nested statement, while their expressions go
// to the overload above with its own stack. Names are only added, so one set can gather the calls
// of several bodies.
void CodeGeneratorCore::collectCalls(const Stmt* s, std::set<std::string>& names) {
    if (!s) return;
    auto all = [this, &names](const StmtList& list) {
        for (const auto& st : list)
            collectCalls(st.get(), names);
    };
    if (auto es = dynamic_cast<const ExprStmt*>(s)) {
        collectCalls(es->expr.get(), names);
    } else if (auto vd = dynamic_cast<const VarDeclStmt*>(s)) {
        collectCalls(vd->init.get(), names);
    } else if (auto ifs = dynamic_cast<const IfStmt*>(s)) {
        collectCalls(ifs->condition.get(), names);
        // Both branches count, since which one runs is not known until the program does; the same
        // holds for the try and catch bodies and the results of a when statement.
        all(ifs->thenBranch);
        all(ifs->elseBranch);
    } else if (auto block = dynamic_cast<const BlockStmt*>(s)) {
        all(block->statements);
    } else if (auto ret = dynamic_cast<const ReturnStmt*>(s)) {
        collectCalls(ret->value.get(), names);
    } else if (auto fs = dynamic_cast<const ForStmt*>(s)) {
        collectCalls(fs->iterable.get(), names);
        all(fs->body);
    } else if (auto ws = dynamic_cast<const WhileStmt*>(s)) {
        collectCalls(ws->condition.get(), names);
        all(ws->body);
    } else if (auto tf = dynamic_cast<const ThreeClauseForStmt*>(s)) {
        // The init is itself a statement, so a call in the start value of a declared loop variable
        // is found through the VarDeclStmt case.
        collectCalls(tf->init.get(), names);
        collectCalls(tf->condition.get(), names);
        collectCalls(tf->step.get(), names);
        all(tf->body);
    } else if (auto ts = dynamic_cast<const TryStmt*>(s)) {
        all(ts->tryBody);
        all(ts->catchBody);
    } else if (auto th = dynamic_cast<const ThrowStmt*>(s)) {
        collectCalls(th->value.get(), names);
    } else if (auto df = dynamic_cast<const DeferStmt*>(s)) {
        // The deferred body is a single statement, so this recurses into the same overload, and a
        // block there is unfolded by the BlockStmt case.
        collectCalls(df->body.get(), names);
    } else if (auto ex = dynamic_cast<const ExpectStmt*>(s)) {
        collectCalls(ex->condition.get(), names);
        collectCalls(ex->message.get(), names);
    } else if (auto wh = dynamic_cast<const WhenStmt*>(s)) {
        collectCalls(wh->target.get(), names);
        for (const auto& c : wh->cases)
            collectCalls(c.result.get(), names);
    }
}

} // namespace Kelvo6
