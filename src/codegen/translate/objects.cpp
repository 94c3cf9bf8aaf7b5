// Objects of the program's classes: a new object is made through its class's record (its
// fields in slots, in name order), and a member read or stored finds the slot by the class
// when the translation knows it, by the field's program-wide number otherwise.
#include "codegen/translate/core.hpp"

namespace Kelvo6 {

namespace {

// The declared type word of the field `name` of cls when it has a zero (a typed field).
const std::string* typedFieldType(const ClassInfo& cls, std::string_view name) {
    // Null means the field has no entry among the zeros. The result points into the class's own
    // ClassField, so it must not outlive that.
    for (const ClassField* field : cls.fieldZeros)
        if (field->name == name) return &field->type;
    return nullptr;
}

} // namespace

std::string CodeGeneratorCore::classRecordName(std::string_view className) {
    std::string name(className);
    name += "__class";
    return name;
}

// Writes statements that leave the new object in a C++ variable `_o`, which writeNewObjectField
// then refers to. setLater matters only on the last path: without a class no zeros are written,
// and the maker sets them all.
void CodeGeneratorCore::writeNewObject(const std::string& className, const ClassInfo* cls,
                                       const NameSet* setLater) {
    if (!cls) {
        mainOut << "Value _o = Value::makeObject(\"" << className << "\"); ";
        return;
    }
    // The zeros and first values are set by the class's maker.
    if (!cls->firstValues.empty()) {
        mainOut << "Value _o = " << className << "__make(); ";
        return;
    }
    mainOut << "Value _o = Value::makeObject(" << classRecordName(className) << "); ";
    writeFieldZeros(*cls, setLater);
}

void CodeGeneratorCore::writeNewObjectField(const ClassInfo* cls, const std::string& field) {
    const int slot = cls ? cls->fields.indexOf(field) : -1;
    if (slot >= 0)
        mainOut << "_o.slot(" << slot << ")";
    else
        mainOut << "_o[\"" << field << "\"]";
}

// A field named in setLater gets no zero here; a null setLater skips none.
void CodeGeneratorCore::writeFieldZeros(const ClassInfo& cls, const NameSet* setLater) {
    for (const ClassField* field : cls.fieldZeros)
        if (!setLater || !setLater->contains(field->name)) {
            writeNewObjectField(&cls, field->name);
            mainOut << " = " << fieldZeroText(field->type) << "; ";
        }
}

// Gives a class only for the plain form `name.field`, where the name's declared type is a class
// that has the field. readType is set to "Value" first, so each early null return leaves it valid.
// An int field changes it to "long long" and a double field to "double"; other types stay "Value".
const ClassInfo* CodeGeneratorCore::knownFieldOwner(const BinaryExpr* member,
                                                    std::string_view* readType) const {
    if (readType) *readType = "Value";
    if (!member || std::string_view(member->op) != "." || !nameTypes) return nullptr;
    const IdentifierExpr* owner = nodeAs<IdentifierExpr>(member->left.get());
    const IdentifierExpr* field = nodeAs<IdentifierExpr>(member->right.get());
    // A variable with a C++ type of its own is no Value, so slot access cannot be written for it.
    if (!owner || !field || !typedVariableType(owner->name).empty()) return nullptr;
    const std::string* declared = nameTypes->find(owner->name);
    const ClassInfo* cls = declared ? findClass(*declared) : nullptr;
    if (!cls || cls->fields.indexOf(field->name) < 0) return nullptr;
    if (readType) {
        const std::string* type = typedFieldType(*cls, field->name);
        if (type && *type == "int") *readType = "long long";
        if (type && *type == "double") *readType = "double";
    }
    return cls;
}

void CodeGeneratorCore::writeMemberAccess(const std::string& member, bool stored, int line,
                                          const ClassInfo* known) {
    const int slot = known ? known->fields.indexOf(member) : -1;
    if (slot >= 0) {
        mainOut << (stored ? ".slotIn(" : ".fieldIn(") << classRecordName(*known->name) << ", "
                << slot << ", \"" << member << '"';
        if (!stored && line > 0) mainOut << ", " << line;
        mainOut << ')';
        return;
    }
    // Without a class table, or for a member it has no number for, access falls back to the name.
    const int number = classTable ? classTable->fieldNumber(member) : -1;
    if (number >= 0) {
        mainOut << (stored ? ".place(" : ".field(") << number << ", \"" << member << '"';
        if (!stored && line > 0) mainOut << ", " << line;
        mainOut << ')';
        return;
    }
    if (stored) {
        mainOut << "[\"" << member << "\"]";
        return;
    }
    mainOut << ".get(\"" << member << '"';
    if (line > 0) mainOut << ", " << line;
    mainOut << ')';
}

void CodeGeneratorCore::writeClassMaker(const ClassInfo& cls) {
    TextBuffer& out = mainOut;
    const std::string& name = *cls.name;
    out << "Value " << name << "__make() {\n";
    out << "Value _this = Value::makeObject(" << classRecordName(name) << ");\n";
    // The zeros come before the first values, so a first value that reads a typed field declared
    // after it finds the zero there.
    for (const ClassField* field : cls.fieldZeros)
        out << "_this.slot(" << cls.fields.indexOf(field->name)
            << ") = " << fieldZeroText(field->type) << ";\n";
    const BodyScope scope(*this, "Value", name);
    int slot = 0;
    // These references let the first values below use fields by bare name. The running count must
    // agree with indexOf, so it relies on fields being walked in slot order.
    for (const std::string_view field : cls.fields)
        out << "auto& " << field << " = _this.slot(" << slot++ << ");\n";
    // In declaration order, each seeing the fields set before it.
    for (const ClassField* field : cls.firstValues) {
        out << field->name << " = ";
        const std::string_view cppType = methodParamCppType(field->type);
        if (cppType == "Value")
            generateExpr(field->firstValue.get());
        else
            writeConverted(field->firstValue.get(), cppType);
        out << ";\n";
    }
    out << "return _this;\n}\n\n";
}

} // namespace Kelvo6
