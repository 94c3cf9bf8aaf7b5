// The class table: what it keeps of the tree's classes, and its orders and look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/names/class_table.hpp"

namespace Kelvo6 {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Each parameter pair holds the type first and the name second, so {"int", "a"} is an int named a
// and {"", "x"} is untyped.
std::unique_ptr<ClassMethod> method(const std::string& name, Params params,
                                    const std::string& returnType = "") {
    auto m = std::make_unique<ClassMethod>();
    m->name = name;
    m->returnType = returnType;
    m->params = std::move(params);
    return m;
}

// The fields are {type, name} pairs in declaration order, duplicates included. The method list
// starts empty, and tests append to it directly.
std::unique_ptr<ClassDef> classOf(const std::string& name, std::vector<ClassField> fields) {
    auto c = std::make_unique<ClassDef>();
    c->name = name;
    c->fields = std::move(fields);
    return c;
}

// Copies the names in the order the set yields them, so a comparison with a vector checks the
// sorting as well as the content.
std::vector<std::string> namesOf(const SortedNames& names) {
    return {names.begin(), names.end()};
}

// Two orders are checked: the names come out sorted as a, b, c, d, while the zeros follow the
// first declarations as c, a, d. A second declaration adds neither a name nor a zero, so c keeps
// the zero of int although double follows.
TEST(ClassTable, FieldsSortedOnceWithTheZeroOfTheirFirstDeclaration) {
    std::vector<std::unique_ptr<ClassDef>> classes;
    // "b" is declared untyped first, so it starts null although declared int later.
    classes.push_back(classOf("C", {{"int", "c"}, {"", "b"}, {"string", "a"}, {"int", "b"},
                                    {"double", "c"}, {"map", "d"}}));
    ClassTable table;
    table.build(classes);
    const ClassInfo* c = table.find("C");
    ASSERT_NE(nullptr, c);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), namesOf(c->fields));
    std::vector<std::pair<std::string, std::string_view>> zeros;
    // An untyped first declaration leaves no entry here, which is why b is absent from the
    // expected list.
    for (const ClassField* field : c->fieldZeros)
        zeros.emplace_back(field->name, fieldZeroText(field->type));
    const std::vector<std::pair<std::string, std::string_view>> expected{
        {"c", "Value((long long)0)"},
        {"a", "Value(std::string())"},
        {"d", "Value(std::map<std::string, Value>())"}};
    EXPECT_EQ(expected, zeros);
    EXPECT_EQ(1u, c->fields.count("b"));
    EXPECT_EQ(0u, c->fields.count("e"));
}

// The three m take 1, 0 and 1 parameters, so the last one supplies the return type and parameters
// and the name counts as overloaded. Both versions of same take one parameter, so the later simply
// replaces the earlier.
TEST(ClassTable, LastDeclarationOfAMethodWinsAndOtherCountsOverload) {
    std::vector<std::unique_ptr<ClassDef>> classes;
    classes.push_back(classOf("C", {}));
    auto& methods = classes[0]->methods;
    methods.push_back(method("m", {{"int", "a"}}, "int"));
    methods.push_back(method("same", {{"", "a"}}));
    // A null entry between real methods must be skipped by the build without disturbing those
    // after it.
    methods.push_back(nullptr);
    methods.push_back(method("m", {}, "string"));
    methods.push_back(method("same", {{"", "b"}}, "bool"));
    methods.push_back(method("m", {{"", "x"}}));
    ClassTable table;
    table.build(classes);
    const MethodTable& found = table.find("C")->methods;
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("", found.at("m").returnType);
    EXPECT_EQ("x", found.at("m").params[0].second);
    EXPECT_TRUE(found.at("m").overloaded);
    EXPECT_EQ("bool", found.at("same").returnType);
    EXPECT_FALSE(found.at("same").overloaded);
    EXPECT_THROW(found.at("gone"), std::out_of_range);
}

// Six entries yield four classes: the null one is skipped and the two Alphas share a name. The
// empty name is a valid key and sorts first.
TEST(ClassTable, OrdersAndLookUpsByName) {
    std::vector<std::unique_ptr<ClassDef>> classes;
    for (const char* name : {"Zed", "", "Alpha", "Mid", "Alpha"}) {
        classes.push_back(classOf(name, {}));
        classes.back()->methods.push_back(method("run", {}));
    }
    // A method named like its class must be found under that name like any other.
    classes[3]->methods.push_back(method("Mid", {}));
    classes.push_back(nullptr);
    // The later Alpha has no method run: it replaces the earlier one.
    classes[4]->methods.clear();
    ClassTable table;
    table.build(classes);
    EXPECT_EQ(4u, table.size());
    std::vector<std::string> order;
    for (const ClassInfo* c : table.inNameOrder())
        order.push_back(*c->name);
    EXPECT_EQ((std::vector<std::string>{"", "Alpha", "Mid", "Zed"}), order);
    // The owners come in class name order, not in the order of the tree. Alpha is missing because
    // only its last definition counts.
    const ClassMethodRefs* runners = table.withMethod("run");
    ASSERT_NE(nullptr, runners);
    std::vector<std::string> owners;
    for (const ClassMethodRef& ref : *runners)
        owners.push_back(*ref.className);
    EXPECT_EQ((std::vector<std::string>{"", "Mid", "Zed"}), owners);
    ASSERT_NE(nullptr, table.withMethod("Mid"));
    EXPECT_EQ(1u, table.withMethod("Mid")->size());
    EXPECT_EQ(nullptr, table.withMethod("walk"));
    EXPECT_EQ(1u, table.count(""));
    EXPECT_EQ(nullptr, table.find("Beta"));

    // Entries made by hand join the orders.
    const Params params{{"int", "k"}};
    const std::string run = "run";
    // Beta must land between the empty name and Mid, so the list of owners is asked for again
    // after the change.
    table.define("Beta").methods.set(run, {"", params, false, false});
    owners.clear();
    for (const ClassMethodRef& ref : *table.withMethod("run"))
        owners.push_back(*ref.className);
    EXPECT_EQ((std::vector<std::string>{"", "Beta", "Mid", "Zed"}), owners);
    // Clearing must empty the look-up by method name too, not only the classes.
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(nullptr, table.withMethod("run"));
}

} // namespace
} // namespace Kelvo6
