// Expression translation: every expression node becomes C++ text over the runtime Value,
// appended to mainOut at the current position without a line break.
#include <charconv>
#include <stdexcept>

#include "codegen/translate/core.hpp"
#include "codegen/translate/expression_forms.hpp"
#include "codegen/names/reserved_names.hpp"
#include "codegen/translate/evaluation_order.hpp"

namespace Kelvo6 {

namespace {

// x.all = value: assigns value to every element of x.
bool isBroadcastAssignment(const BinaryExpr* b) {
    return std::string_view(b->op) == "=" && isAllAccess(asBinary(b->left));
}

bool isLogicalOp(std::string_view op) {
    return op == "&&" || op == "||";
}

// Operators whose C++ form leaves the order of its operands open.
bool leavesOrderOpen(std::string_view op) {
    return op != "." && op != "=" && op != "&&" && op != "||";
}

bool isNullLiteral(const ExprPtr& e) {
    const auto* literal = nodeAs<LiteralExpr>(e.get());
    return literal && literal->value.isNull();
}

// x == null and x != null: a typed operand is compared as the Value it would be, since a C++
// bool or number cannot be compared with nullptr.
bool isNullComparison(const BinaryExpr* b) {
    const std::string_view op = b->op;
    return (op == "==" || op == "!=") && (isNullLiteral(b->left) || isNullLiteral(b->right));
}

// Writes the shortest text that reads back as the same double, with ".0" added where it
// would otherwise read as an integer (2.0 stays a double: "2.0").
void writeDoubleLiteral(TextBuffer& out, double d) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, d);
    const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    out << text;
    if (text.find_first_of(".e") == std::string_view::npos &&
        text.find("inf") == std::string_view::npos && text.find("nan") == std::string_view::npos)
        out << ".0";
}

} // namespace

void CodeGeneratorCore::generateExpr(const Expr* e) {
    if (!e) return;
    if (auto n = nodeAs<LiteralExpr>(e)) return genLiteral(n);
    if (auto n = nodeAs<IdentifierExpr>(e)) return genIdentifier(n);
    if (auto n = nodeAs<BinaryExpr>(e)) return genBinary(n);
    if (auto n = nodeAs<UnaryExpr>(e)) return genUnary(n);
    if (auto n = nodeAs<CallExpr>(e)) return genCall(n);
    if (auto n = nodeAs<ArrayExpr>(e)) return genArray(n);
    if (auto n = nodeAs<IndexExpr>(e)) return genIndex(n);
    if (auto n = nodeAs<ObjectCtorExpr>(e)) return genObjectCtor(n);
    if (auto n = nodeAs<RangeExpr>(e)) return genRange(n);
    if (auto n = nodeAs<TernaryExpr>(e)) return genTernary(n);
    if (auto n = nodeAs<IsExpr>(e)) return genIs(n);
    if (auto n = nodeAs<TherebeExpr>(e)) return genTherebe(n);
    if (auto n = nodeAs<HaveExpr>(e)) return genHave(n);
    if (auto n = nodeAs<ListComprehensionExpr>(e)) return genListComp(n);
    if (auto n = nodeAs<WhenExpr>(e)) return genWhenExpr(n);
    if (auto n = nodeAs<MapExpr>(e)) return genMap(n);
    if (auto n = nodeAs<FunctionExpr>(e)) return genFunction(n);
    mainOut << "/* unknown expr */";
}

void CodeGeneratorCore::genLiteral(const LiteralExpr* e) {
    const LiteralValue& v = e->value;
    if (v.isInt()) {
        mainOut << v.asInt();
    } else if (v.isFloat()) {
        writeDoubleLiteral(mainOut, v.asFloat());
    } else if (v.isString()) {
        const std::string& text = v.asString();
        mainOut << "std::string(\"";
        writeEscaped(mainOut, text);
        mainOut << '"';
        // Without the length the string would end at the first NUL byte.
        if (text.find('\0') != std::string::npos) mainOut << ", " << text.size();
        mainOut << ")";
    } else if (v.isBool()) {
        mainOut << (v.asBool() ? std::string_view("true") : std::string_view("false"));
    } else if (v.isColor()) {
        mainOut << "std::string(\"" << v.asColor() << "\")";
    } else {
        mainOut << "nullptr";
    }
}

void CodeGeneratorCore::genIdentifier(const IdentifierExpr* e) {
    for (const IdentifierExpr* temporary : ownTemporaries)
        if (e == temporary) {
            mainOut << e->name;
            return;
        }
    if (namesFunctionValue(e->name)) return writeFunctionValue(e->name);
    mainOut << cppName(e->name);
}

// `s = s + x` (and `s += x`, which reads as it) on an untyped variable, or on a string
// variable adding a string, is written as an append, which extends the text in place.
bool CodeGeneratorCore::writeAppend(const BinaryExpr* e) {
    if (std::string_view(e->op) != "=") return false;
    const IdentifierExpr* target = asIdentifier(e->left);
    const BinaryExpr* sum = asBinary(e->right);
    if (!target || !sum || std::string_view(sum->op) != "+" || target->name == broadcastVar)
        return false;
    const IdentifierExpr* first = asIdentifier(sum->left);
    if (!first || first->name != target->name) return false;
    const std::string_view type = typedVariableType(target->name);
    if (!type.empty() && !(type == "std::string" && staticTypeOf(sum->right.get()) == "std::string"))
        return false;
    mainOut << '(' << cppName(target->name) << " += ";
    generateExpr(sum->right.get());
    mainOut << ')';
    return true;
}

void CodeGeneratorCore::genBinary(const BinaryExpr* e) {
    if (writeAppend(e)) return;
    if (writeBoundMethod(e)) return;
    if (!isBroadcastAssignment(e)) return writeLeftChain(e);
    const Expr* array = asBinary(e->left)->left.get();
    mainOut << "([&]() { auto& _arr = ";
    generateExpr(array);
    mainOut << "; for (auto& _e : _arr.items()) { _e = ";
    const std::string saved = broadcastVar;
    const auto* arrayName = nodeAs<IdentifierExpr>(array);
    broadcastVar = arrayName ? arrayName->name : std::string();
    generateExpr(e->right.get());
    broadcastVar = saved;
    mainOut << "; } })()";
}

// Binary operators, member access and subscripts all write their left operand first, so a
// chain nested through the left operands is written as: the opening text of the whole chain,
// the innermost operand, then each link's closing text from the inside out.
void CodeGeneratorCore::writeLeftChain(const Expr* e) {
    std::vector<const Expr*> links;
    const Expr* cur = e;
    bool currentElement = false; // the chain ends in x.all inside the broadcast over x
    bool needsTypes = false;     // a link is written according to the C++ type of its left side
    while (cur) {
        if (auto b = nodeAs<BinaryExpr>(cur)) {
            if (isBroadcastAssignment(b)) break;
            if (!controlPropertyHelper(b).empty()) break; // a helper call: not a link either
            if (isAllAccess(b) && !broadcastVar.empty()) {
                const IdentifierExpr* array = asIdentifier(b->left);
                if (array && array->name == broadcastVar) {
                    currentElement = true;
                    break;
                }
            }
            const std::string_view op = b->op;
            if (op == "." || op == "/" || op == "%" || op == "+" || op == "-" || op == "*" ||
                isNullComparison(b))
                needsTypes = true;
            links.push_back(b);
            cur = b->left.get();
        } else if (auto ix = nodeAs<IndexExpr>(cur)) {
            needsTypes = true;
            links.push_back(ix);
            cur = ix->object.get();
        } else {
            break;
        }
    }

    // How each link is written: its form and, for subscripts, whether it reads a character of
    // a C++ string. Found from the innermost operand outwards.
    struct LinkForm {
        DivisionForm form = DivisionForm::Plain;
        bool charRead = false;
        bool widened = false;
        bool stored = false; // a member or element on the target side of an assignment
        bool boxedLeft = false;  // compared with null: written as a Value
        bool boxedRight = false;
        bool leftFirst = false;  // the left operand is evaluated into a temporary first
        int keysKept = 0;        // an assignment: target subscripts evaluated before its value
        int keptKey = 0;         // a subscript of such a target: the number of its kept key
        const ClassInfo* owner = nullptr; // the class of a member's owner, when known
        std::string_view readType;        // a typed field read: its C++ type
    };
    std::vector<LinkForm> linkForms;
    // Members and elements on the path to an assignment's target are written in the form
    // that stores (and makes a missing map key); everywhere else they are read, which never
    // changes the value read from.
    bool storing = false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        linkForms.push_back(LinkForm());
        const auto* b = nodeAs<BinaryExpr>(links[i]);
        if (b && std::string_view(b->op) != ".")
            storing = std::string_view(b->op) == "=";
        else
            linkForms[i].stored = storing;
        if (b && std::string_view(b->op) == ".") {
            std::string_view readType;
            linkForms[i].owner = knownFieldOwner(b, &readType);
            if (!linkForms[i].stored && readType != "Value") linkForms[i].readType = readType;
        }
    }
    // Operands are evaluated left to right. Where C++ leaves the order open and an operand may
    // have an effect that the other can see, the left operand goes into a temporary first;
    // an assignment whose value may have effects evaluates its target's subscripts first.
    // (A broadcast gives no value and a control property is read by a helper without effects.)
    bool innerEffects = !currentElement && !nodeAs<BinaryExpr>(cur) && mayHaveEffects(cur);
    bool innerConstant = !currentElement && isConstantOperand(cur);
    for (std::size_t i = links.size(); i-- > 0;) {
        const auto* b = nodeAs<BinaryExpr>(links[i]);
        const auto* ix = nodeAs<IndexExpr>(links[i]);
        const Expr* right = b ? b->right.get() : ix->index.get();
        const bool effects = mayHaveEffects(right);
        if (b && leavesOrderOpen(b->op))
            linkForms[i].leftFirst =
                (effects && !innerConstant) || (innerEffects && !isConstantOperand(right));
        if (b && std::string_view(b->op) == "=" && effects) {
            int kept = 0;
            std::size_t k = i + 1;
            for (; k < links.size() && linkForms[k].stored; ++k) {
                const auto* key = nodeAs<IndexExpr>(links[k]);
                if (key && !isConstantOperand(key->index.get())) linkForms[k].keptKey = ++kept;
            }
            if (kept > 0) linkForms[i].keysKept = static_cast<int>(k - 1 - i);
        }
        innerEffects = innerEffects || effects || (b && std::string_view(b->op) == "=");
        innerConstant = false;
    }
    if (needsTypes) {
        std::string_view type = "Value";
        if (!currentElement && !nodeAs<BinaryExpr>(cur)) type = leafTypeOf(cur);
        for (std::size_t i = links.size(); i-- > 0;) {
            if (nodeAs<IndexExpr>(links[i])) {
                linkForms[i].charRead = type == "std::string";
            } else {
                const auto* b = static_cast<const BinaryExpr*>(links[i]);
                const std::string_view op = b->op;
                if (op == ".") {
                    if (type != "Value" && !isAllAccess(b)) {
                        const IdentifierExpr* member = asIdentifier(b->right);
                        throw std::runtime_error(memberError(member ? member->name : std::string(),
                                                             b->line, type, false));
                    }
                } else if (op == "/" || op == "%") {
                    linkForms[i].form = divisionForm(b, type, staticTypeOf(b->right.get()));
                } else if (isNullComparison(b)) {
                    linkForms[i].boxedLeft = type != "Value" || returnsCppType(b->left.get());
                    linkForms[i].boxedRight = staticTypeOf(b->right.get()) != "Value" ||
                                              returnsCppType(b->right.get());
                } else if (type == "int" && (op == "+" || op == "-" || op == "*")) {
                    linkForms[i].widened = widensToLongLong(op, type, staticTypeOf(b->right.get()));
                } else if (op == "=" && i + 1 < links.size() && linkForms[i + 1].charRead) {
                    throw std::runtime_error("a character of a string cannot be assigned; "
                                             "assign the whole string instead");
                }
            }
            type = linkForms[i].readType.empty() ? linkTypeOf(links[i], type)
                                                 : linkForms[i].readType;
        }
    }

    auto writeOpening = [&](std::size_t i) {
        if (linkForms[i].charRead) {
            mainOut << "Value::charAt(";
            return;
        }
        const auto* b = nodeAs<BinaryExpr>(links[i]);
        if (!b || std::string_view(b->op) == ".") return;
        switch (linkForms[i].form) {
        case DivisionForm::Plain:
            if (linkForms[i].widened)
                mainOut << "((long long)";
            else
                mainOut << '(';
            if (isLogicalOp(b->op)) mainOut << truthOpening(b->left.get());
            if (linkForms[i].boxedLeft) mainOut << "Value(";
            break;
        case DivisionForm::IntDiv:
            mainOut << "Value::intDiv(";
            break;
        case DivisionForm::IntMod:
            mainOut << "Value::intMod(";
            break;
        case DivisionForm::FloatDiv:
            mainOut << "Value::floatDiv(";
            break;
        }
    };
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (linkForms[i].leftFirst) {
            mainOut << "([&]() -> decltype(auto) { auto kelvo_left = ";
        } else if (linkForms[i].keysKept > 0) {
            // The subscripts of the target, innermost first, then the value, then the store.
            mainOut << "([&]() -> decltype(auto) { ";
            for (std::size_t k = i + linkForms[i].keysKept; k > i; --k) {
                const auto* ix = nodeAs<IndexExpr>(links[k]);
                if (!ix || linkForms[k].keptKey == 0) continue;
                mainOut << "auto kelvo_key" << linkForms[k].keptKey << " = ";
                generateExpr(ix->index.get());
                mainOut << "; ";
            }
            mainOut << "return ";
            writeOpening(i);
        } else {
            writeOpening(i);
        }
    }

    if (currentElement) {
        mainOut << "_e";
    } else if (auto b = nodeAs<BinaryExpr>(cur)) {
        const std::string_view helper = controlPropertyHelper(b);
        if (!helper.empty())
            writeControlProperty(b, helper);
        else
            genBinary(b); // a broadcast assignment
    } else {
        generateExpr(cur);
    }

    for (std::size_t i = links.size(); i-- > 0;) {
        if (auto ix = nodeAs<IndexExpr>(links[i])) {
            if (linkForms[i].charRead) {
                mainOut << ", ";
                writeConverted(ix->index.get(), "long long");
                mainOut << ")";
                continue;
            }
            if (linkForms[i].keptKey > 0) {
                mainOut << "[kelvo_key" << linkForms[i].keptKey << "]";
            } else if (linkForms[i].stored) {
                mainOut << "[";
                generateExpr(ix->index.get());
                mainOut << "]";
            } else {
                mainOut << ".at(";
                generateExpr(ix->index.get());
                if (ix->line > 0) mainOut << ", " << ix->line;
                mainOut << ")";
            }
            continue;
        }
        const auto* b = static_cast<const BinaryExpr*>(links[i]);
        const std::string_view op = b->op;
        if (op == ".") {
            if (isAllAccess(b)) continue; // x.all is the array x itself
            const IdentifierExpr* member = asIdentifier(b->right);
            static const std::string noName;
            writeMemberAccess(member ? member->name : noName, linkForms[i].stored, b->line,
                              linkForms[i].owner);
            // A field declared int or double is read as the C++ number it holds.
            if (linkForms[i].readType == "double") mainOut << ".asFloat()";
            if (linkForms[i].readType == "long long") mainOut << ".asLong()";
        } else if (isLogicalOp(op)) {
            // Both operands are read as truth values; the C++ operator keeps the short circuit.
            mainOut << ") " << op << ' ' << truthOpening(b->right.get());
            generateExpr(b->right.get());
            mainOut << "))";
        } else {
            if (linkForms[i].leftFirst) {
                mainOut << "; return ";
                writeOpening(i);
                mainOut << "kelvo_left";
            }
            if (linkForms[i].boxedLeft) mainOut << ')';
            if (linkForms[i].form == DivisionForm::Plain)
                mainOut << ' ' << op << ' ';
            else
                mainOut << ", ";
            if (linkForms[i].boxedRight) {
                mainOut << "Value(";
                generateExpr(b->right.get());
                mainOut << "))";
                if (linkForms[i].leftFirst) mainOut << "; })()";
                continue;
            }
            // A typed variable takes a Value only through an accessor.
            const IdentifierExpr* target = op == "=" ? asIdentifier(b->left) : nullptr;
            const std::string_view targetType =
                target ? typedVariableType(target->name) : std::string_view();
            if (!targetType.empty())
                writeConverted(b->right.get(), targetType);
            else
                generateExpr(b->right.get());
            mainOut << ")";
            if (linkForms[i].leftFirst || linkForms[i].keysKept > 0) mainOut << "; })()";
        }
    }
}

// A call of a library function that returns a C++ bool, number or string, not a Value.
bool CodeGeneratorCore::returnsCppType(const Expr* e) const {
    const auto* call = nodeAs<CallExpr>(e);
    if (!call || call->callee || !libraryReturnTypes || signatureOf(call->name)) return false;
    const auto found = libraryReturnTypes->find(call->name);
    if (found == libraryReturnTypes->end()) return false;
    const std::string_view type = found->second;
    return type == "bool" || type == "int" || type == "double" || type == "string";
}

// The message that stops the build for a member or method that a value of the C++ type
// cppType cannot have.
std::string CodeGeneratorCore::memberError(const std::string& member, int line,
                                           std::string_view cppType, bool isCall) {
    std::string kind = "a number";
    if (cppType == "std::string")
        kind = "a string";
    else if (cppType == "bool")
        kind = "a bool";
    else if (cppType == "array")
        kind = "an array";
    std::string text = "'" + member + "'";
    if (line > 0) text += " at line " + std::to_string(line);
    if (isCall)
        return text + " is called on " + kind + ", which has no methods, and no function '" +
               member + "' is defined";
    return text + " is read from " + kind + ", which has no members";
}

// A std::string has no truth value of its own: it is read as the Value it would be.
std::string_view CodeGeneratorCore::truthOpening(const Expr* operand) const {
    return staticTypeOf(operand) == "std::string" ? std::string_view("(bool)Value(")
                                                  : std::string_view("(bool)(");
}

void CodeGeneratorCore::genUnary(const UnaryExpr* e) {
    const std::string_view op = e->op;
    if (op == "-") {
        mainOut << "(-";
        generateExpr(e->operand.get());
        mainOut << ")";
    } else if (op == "!") {
        mainOut << "!(";
        generateExpr(e->operand.get());
        mainOut << ")";
    }
}


void CodeGeneratorCore::genArray(const ArrayExpr* e) {
    mainOut << "std::vector<Value>{";
    writeArgs(e->elements);
    mainOut << "}";
}

// The entries are stored one after another, so their values are evaluated left to right.
void CodeGeneratorCore::genMap(const MapExpr* e) {
    mainOut << "([&]() -> Value { Value _m = Value::map();";
    for (const auto& entry : e->entries) {
        mainOut << " _m[std::string(\"";
        writeEscaped(mainOut, entry.first);
        mainOut << "\"";
        if (entry.first.find('\0') != std::string::npos) mainOut << ", " << entry.first.size();
        mainOut << ")] = ";
        generateExpr(entry.second.get());
        mainOut << ";";
    }
    mainOut << " return _m; })()";
}

void CodeGeneratorCore::genIndex(const IndexExpr* e) {
    writeLeftChain(e);
}

void CodeGeneratorCore::genObjectCtor(const ObjectCtorExpr* e) {
    mainOut << "([&]() -> Value { ";
    const ClassInfo* cls = findClass(e->className);
    NameSet given;
    for (const auto& field : e->fields)
        given.insert(field.first);
    writeNewObject(e->className, cls, &given);
    for (const auto& field : e->fields) {
        writeNewObjectField(cls, field.first);
        mainOut << " = ";
        generateExpr(field.second.get());
        mainOut << "; ";
    }
    mainOut << "return _o; })()";
}

void CodeGeneratorCore::genTernary(const TernaryExpr* e) {
    mainOut << "((bool)(";
    generateExpr(e->condition.get());
    mainOut << ") ? (Value)(";
    generateExpr(e->thenExpr.get());
    mainOut << ") : (Value)(";
    generateExpr(e->elseExpr.get());
    mainOut << "))";
}

// The value of the first case that matches, as in a when statement; null when none does.
void CodeGeneratorCore::genWhenExpr(const WhenExpr* e) {
    const int L = indent;
    const Blanks in1 = indentText(L + 1);
    const std::string target = "__when_target_" + std::to_string(whenCounter++);
    mainOut << "([&]() -> Value {\n";
    indent = L + 1;
    mainOut << in1 << "Value " << target << " = ";
    generateExpr(e->target.get());
    mainOut << ";\n";
    const WhenCase* fallback = nullptr;
    for (const auto& c : e->cases) {
        if (std::string_view(c.typeName) == "else") {
            if (!fallback) fallback = &c;
            continue;
        }
        mainOut << in1 << "if ";
        writeWhenTest(target, c);
        mainOut << " return (Value)(";
        generateExpr(c.result.get());
        mainOut << ");\n";
    }
    mainOut << in1 << "return ";
    if (fallback) {
        mainOut << "(Value)(";
        generateExpr(fallback->result.get());
        mainOut << ");\n";
    } else {
        mainOut << "Value();\n";
    }
    indent = L;
    mainOut << indentText(L) << "})()";
}

void CodeGeneratorCore::genIs(const IsExpr* e) {
    if (std::string_view(e->typeName) != "class") {
        mainOut << "(Value)(((Value)(";
        generateExpr(e->value.get());
        mainOut << ")).is(\"" << e->typeName << "\"))";
        return;
    }
    const int L = indent;
    const Blanks in1 = indentText(L + 1);
    mainOut << "(Value)("
            << "[&](const Value& _v) -> bool {\n";
    indent = L + 1;
    mainOut << in1
            << "static const char* _builtins[] = "
               "{\"int\",\"double\",\"string\",\"bool\",\"color\",\"array\",\"map\",\"handle\","
               "\"value\"};\n";
    mainOut << in1 << "for (auto _s : _builtins) if (_v.is(_s)) return false;\n";
    if (classTable && !classTable->empty()) {
        mainOut << in1 << "static const char* _classes[] = {";
        bool first = true;
        for (const ClassInfo* cls : classTable->inNameOrder()) {
            if (!first) mainOut << ",";
            first = false;
            mainOut << "\"" << *cls->name << "\"";
        }
        mainOut << "};\n";
        mainOut << in1 << "for (auto _s : _classes) if (_v.is(_s)) return true;\n";
    }
    mainOut << in1 << "return false;\n";
    indent = L;
    mainOut << indentText(L) << "}(";
    generateExpr(e->value.get());
    mainOut << "))";
}

void CodeGeneratorCore::genTherebe(const TherebeExpr* e) {
    bool found = false;
    if (std::string_view(e->kind) == "class") {
        found = classTable && classTable->lookUp(e->name) != nullptr;
    } else {
        found = classesWithMethod(e->name) != nullptr;
        if (!found)
            found = signatureOf(e->name) || (functionNames && functionNames->contains(e->name));
    }
    mainOut << "(Value)(" << (found ? std::string_view("true") : std::string_view("false"))
            << ") /* therebe(" << e->kind << ", "
            << e->name << ") */";
}

void CodeGeneratorCore::genHave(const HaveExpr* e) {
    std::string member = e->memberName;
    if (!member.empty() && member[0] == '.') member.erase(0, 1);
    bool found = false;
    if (classTable) {
        if (const ClassInfo* cls = classTable->lookUp(e->className))
            found = cls->methods.count(member) > 0 || cls->fields.count(member) > 0;
    }
    mainOut << "(Value)(" << (found ? std::string_view("true") : std::string_view("false"))
            << ") /* have(" << e->className << ", "
            << e->memberName << ") */";
}

} // namespace Kelvo6
