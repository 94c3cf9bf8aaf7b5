// CodeGeneratorCore basics: construction, line output, string escaping, the runtime Value text
// and the collector of called function names.
#include "codegen/translate/core.hpp"

#include <cstdio>

#include "codegen/runtime/prelude.hpp"

namespace Kelvo6 {

// Keeps references to both buffers and to the indent level, so all three must outlive this object,
// and a change of indent by their owner takes effect here at once.
CodeGeneratorCore::CodeGeneratorCore(TextBuffer& mainOut, TextBuffer& headerOut,
                                     int& indent)
    : mainOut(mainOut), headerOut(headerOut), indent(indent) {}

CodeGeneratorCore::~CodeGeneratorCore() = default;

CppName CodeGeneratorCore::cppName(std::string_view name) const {
    // Only inside a method does _this bypass the renaming; elsewhere it is treated like any other
    // name of the program.
    if (name == "_this" && !currentClass.empty()) return CppName{name, false};
    return cppNames.of(name);
}

CppName CodeGeneratorCore::functionCppName(const std::string& name) const {
    // This test comes before the one for main, so only a main that the program itself defines
    // becomes kelvo_main. With functionNames null, the script signatures alone decide.
    if (!signatureOf(name) && !(functionNames && functionNames->contains(name)))
        return CppName{name, false};
    if (name == "main") return CppName{"kelvo_main", false};
    return cppNames.of(name);
}

// A level of zero or below writes nothing.
void CodeGeneratorCore::writeIndent(int level) {
    mainOut << indentText(level);
}

void CodeGeneratorCore::addLine(std::string_view text) {
    mainOut << indentText(indent) << text << '\n';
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

std::string CodeGeneratorCore::escapeString(const std::string& s) {
    TextBuffer out;
    writeEscaped(out, s);
    return out.str();
}

// Copies runs of ordinary bytes in one piece and interrupts them only for a byte that needs an
// escape. The surrounding quotes are left to the caller.
void CodeGeneratorCore::writeEscaped(TextBuffer& out, std::string_view s) {
    std::size_t plain = 0; // start of the bytes not yet written, which need no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Without the cast, bytes from 128 up could be negative where char is signed and would be
        // taken for control characters; this way UTF-8 text passes through unchanged.
        const unsigned char byte = static_cast<unsigned char>(s[i]);
        if (byte >= 32 && byte != '"' && byte != '\\') continue;
        // Writes the run that ends just before this byte, then starts the next run after it; the
        // order keeps the text in sequence.
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        const bool hasNext = i + 1 < s.size();
        // The zero is only a filler for the end of the text; the tests below ask hasNext first.
        const unsigned char next = hasNext ? static_cast<unsigned char>(s[i + 1]) : 0;
        switch (byte) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        case 0:
            // A zero byte followed by 7 comes out as \0" "7, since \07 would be read as a single
            // character.
            out << "\\0";
            // An octal digit right after would become part of the escape: end the literal
            // here and let the next one start (adjacent literals are joined by C++).
            if (hasNext && isOctalDigit(next)) out << "\" \"";
            break;
        default: {
            // The escape is always four characters, such as \x1f, so it fits with its terminator.
            char buf[8];
            // Only control bytes without a short form get here. Byte 1 followed by the letter a
            // becomes \x01" "a, because \x01a would be one escape with a larger value.
            std::snprintf(buf, sizeof buf, "\\x%02x", byte);
            out << buf;
            // A hexadecimal escape takes every hexadecimal digit that follows.
            if (hasNext && isHexDigit(next)) out << "\" \"";
        }
        }
    }
    // Writes what follows the last escape, or the whole text when nothing needed one.
    out.append(s.data() + plain, s.size() - plain);
}

// Walks the expression with an explicit stack: operator chains written flat in the source can
// be far deeper than the call stack allows.
void CodeGeneratorCore::collectCalls(const Expr* root, std::set<std::string>& names) {
    std::vector<const Expr*> pending{root};
    auto push = [&pending](const ExprPtr& child) { pending.push_back(child.get()); };
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        // Optional children are pushed without a test, so nulls are dropped here, a null root
        // included.
        if (!e) continue;
        if (auto call = nodeAs<CallExpr>(e)) {
            names.insert(call->name);
            // x.f(args) may call the library function f(x, args).
            const auto* member = nodeAs<BinaryExpr>(call->callee.get());
            const auto* method =
                member && member->op == "." ? nodeAs<IdentifierExpr>(member->right.get())
                                            : nullptr;
            if (method && libraryReturnTypes && libraryReturnTypes->count(method->name))
                names.insert(method->name);
            // In x.f(args) the right side is only the member's name, so just the owner x is
            // searched further, as it may contain calls itself.
            if (member && member->op == ".")
                push(member->left);
            else
                push(call->callee);
            for (const auto& arg : call->args)
                push(arg);
        } else if (auto bin = nodeAs<BinaryExpr>(e)) {
            push(bin->left);
            push(bin->right);
        } else if (auto un = nodeAs<UnaryExpr>(e)) {
            push(un->operand);
        } else if (auto arr = nodeAs<ArrayExpr>(e)) {
            for (const auto& el : arr->elements)
                push(el);
        } else if (auto idx = nodeAs<IndexExpr>(e)) {
            push(idx->object);
            push(idx->index);
        } else if (auto range = nodeAs<RangeExpr>(e)) {
            // A range's filter is held as a name and not as a call node, so it has to be added
            // separately.
            if (!range->filterName.empty()) names.insert(range->filterName);
            push(range->start);
            push(range->end);
            push(range->step);
        } else if (auto map = nodeAs<MapExpr>(e)) {
            // Only the values of the entries are searched, not their keys.
            for (const auto& entry : map->entries)
                push(entry.second);
        } else if (auto ctor = nodeAs<ObjectCtorExpr>(e)) {
            for (const auto& field : ctor->fields)
                push(field.second);
        } else if (auto lc = nodeAs<ListComprehensionExpr>(e)) {
            push(lc->element);
            push(lc->iterable);
            push(lc->condition);
        } else if (auto tern = nodeAs<TernaryExpr>(e)) {
            push(tern->condition);
            push(tern->thenExpr);
            push(tern->elseExpr);
        } else if (auto fn = nodeAs<FunctionExpr>(e)) {
            // The body consists of statements, so it goes through the other overload; this
            // recursion uses the call stack once for each nested anonymous function.
            for (const auto& st : fn->body)
                collectCalls(st.get(), names);
            push(fn->result);
        } else if (auto is = nodeAs<IsExpr>(e)) {
            push(is->value);
        } else if (auto when = nodeAs<WhenExpr>(e)) {
            push(when->target);
            for (const auto& c : when->cases) {
                for (const auto& v : c.values)
                    push(v);
                push(c.rangeFirst);
                push(c.rangeLast);
                push(c.result);
            }
        }
        // Literals, identifiers, therebe and have call nothing.
    }
}

// Recurses along the nesting of statements and hands each expression to the overload above. Both
// overloads accept null, so absent parts need no test at the call. Statement kinds not listed add
// nothing.
void CodeGeneratorCore::collectCalls(const Stmt* s, std::set<std::string>& names) {
    if (!s) return;
    auto all = [this, &names](const StmtList& list) {
        for (const auto& st : list)
            collectCalls(st.get(), names);
    };
    if (auto es = nodeAs<ExprStmt>(s)) {
        collectCalls(es->expr.get(), names);
    } else if (auto vd = nodeAs<VarDeclStmt>(s)) {
        collectCalls(vd->init.get(), names);
    } else if (auto ifs = nodeAs<IfStmt>(s)) {
        collectCalls(ifs->condition.get(), names);
        all(ifs->thenBranch);
        // Without an else the list is simply empty and adds nothing.
        all(ifs->elseBranch);
    } else if (auto block = nodeAs<BlockStmt>(s)) {
        all(block->statements);
    } else if (auto ret = nodeAs<ReturnStmt>(s)) {
        collectCalls(ret->value.get(), names);
    } else if (auto fs = nodeAs<ForStmt>(s)) {
        collectCalls(fs->iterable.get(), names);
        all(fs->body);
    } else if (auto ws = nodeAs<WhileStmt>(s)) {
        collectCalls(ws->condition.get(), names);
        all(ws->body);
    } else if (auto tf = nodeAs<ThreeClauseForStmt>(s)) {
        collectCalls(tf->init.get(), names);
        collectCalls(tf->condition.get(), names);
        collectCalls(tf->step.get(), names);
        all(tf->body);
    } else if (auto ts = nodeAs<TryStmt>(s)) {
        all(ts->tryBody);
        all(ts->catchBody);
    } else if (auto th = nodeAs<ThrowStmt>(s)) {
        collectCalls(th->value.get(), names);
    } else if (auto df = nodeAs<DeferStmt>(s)) {
        collectCalls(df->body.get(), names);
    } else if (auto ex = nodeAs<ExpectStmt>(s)) {
        collectCalls(ex->condition.get(), names);
        collectCalls(ex->message.get(), names);
    } else if (auto wh = nodeAs<WhenStmt>(s)) {
        collectCalls(wh->target.get(), names);
        for (const auto& c : wh->cases) {
            for (const auto& v : c.values)
                collectCalls(v.get(), names);
            // A case may hold values, a range, a result or a body; all are passed on, and those
            // that are null are ignored.
            collectCalls(c.rangeFirst.get(), names);
            collectCalls(c.rangeLast.get(), names);
            collectCalls(c.result.get(), names);
            collectCalls(c.body.get(), names);
        }
    }
}

} // namespace Kelvo6
