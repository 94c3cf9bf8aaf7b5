// Translation of ranges (`a..b`, with a step and a filter) and list comprehensions: each
// becomes a lambda that builds the array, written at the current position.
#include "codegen/translate/core.hpp"
#include "codegen/translate/expression_forms.hpp"

namespace Kelvo6 {

// The lambda forms below set `indent` to the level of the line being written, so that a lambda
// nested in one of their operands indents relative to it; each restores the level it found.

void CodeGeneratorCore::genRange(const RangeExpr* e) {
    const int L = indent;
    mainOut << "([&]() -> Value {\n";
    indent = L + 1;
    const Blanks in1 = indentText(L + 1);
    const Blanks in2 = indentText(L + 2);
    mainOut << in1 << "std::vector<Value> _r;\n";
    mainOut << in1 << "long long _si = (long long)(";
    generateExpr(e->start.get());
    mainOut << ");\n";
    mainOut << in1 << "long long _ei = (long long)(";
    generateExpr(e->end.get());
    mainOut << ");\n";
    mainOut << in1 << "long long _sti = ";
    if (e->step) {
        mainOut << "(long long)(";
        generateExpr(e->step.get());
        mainOut << ");\n";
    } else {
        mainOut << "1ll;\n";
    }
    mainOut << in1 << "if (_sti == 0) _sti = 1ll;\n";
    mainOut << in1
            << "for (long long _i = _si; (_sti > 0 ? _i <= _ei : _i >= _ei); _i += _sti) {\n";
    indent = L + 2;
    mainOut << in2 << "Value _cur = _i;\n";
    if (!e->filterName.empty()) {
        // The element goes to the filter like any argument: converted to a typed parameter.
        const FunctionSignature* sig = signatureOf(e->filterName);
        const std::string_view paramType =
            sig && !sig->paramTypes.empty()
                ? scriptParamCppType(sig->paramTypes.front())
                : std::string_view("Value");
        const IdentifierExpr element("_cur");
        const OwnTemporary own(*this, element);
        mainOut << in2 << "if (!(bool)(" << functionCppName(e->filterName) << "(";
        writeConverted(&element, paramType);
        mainOut << "))) continue;\n";
    }
    mainOut << in2 << "_r.push_back(_cur);\n";
    indent = L + 1;
    mainOut << in1 << "}\n";
    mainOut << in1 << "return Value(_r);\n";
    indent = L;
    mainOut << indentText(L) << "})()";
}

void CodeGeneratorCore::genListComp(const ListComprehensionExpr* e) {
    const int L = indent;
    const Blanks in1 = indentText(L + 1);
    const Blanks in2 = indentText(L + 2);
    const Blanks in3 = indentText(L + 3);
    mainOut << "([&]() -> Value {\n";
    indent = L + 1;
    mainOut << in1 << "std::vector<Value> _lcr;\n";
    mainOut << in1 << "Value _lcit = ";
    generateExpr(e->iterable.get());
    mainOut << ";\n";
    mainOut << in1 << "if (_lcit.isArray()) {\n";
    indent = L + 2;
    mainOut << in2 << "for (size_t _lci = 0; _lci < _lcit.items().size(); _lci++) {\n";
    indent = L + 3;
    mainOut << in3 << "Value " << cppName(e->varName) << " = _lcit.items()[_lci];\n";
    if (e->condition) {
        mainOut << in3 << "if (!(bool)(";
        generateExpr(e->condition.get());
        mainOut << ")) continue;\n";
    }
    mainOut << in3 << "_lcr.push_back(Value(";
    generateExpr(e->element.get());
    mainOut << "));\n";
    indent = L + 2;
    mainOut << in2 << "}\n";
    indent = L + 1;
    mainOut << in1 << "}\n";
    mainOut << in1 << "return Value(_lcr);\n";
    indent = L;
    mainOut << indentText(L) << "})()";
}

} // namespace Kelvo6
