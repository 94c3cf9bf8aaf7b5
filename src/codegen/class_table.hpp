// The facts the generator keeps about the program's classes: views of the syntax tree in flat,
// sorted vectors, found by name through a hash index, so that a program of many classes costs
// a few small blocks per class rather than a tree of copied names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "codegen/name_set.hpp"

namespace Kelvo6 {

// The parameters of a class method, (declared type word, name) each: a view of the list in the
// tree, which outlives the table.
class ParamList {
public:
    using Param = std::pair<std::string, std::string>;
    ParamList() = default;
    ParamList(const std::vector<Param>& params) : first_(params.data()), size_(params.size()) {}
    // A view of a temporary list would dangle.
    ParamList(std::vector<Param>&&) = delete;
    const Param* begin() const { return first_; }
    const Param* end() const { return first_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Param& operator[](std::size_t i) const { return first_[i]; }

private:
    const Param* first_ = nullptr;
    std::size_t size_ = 0;
};

// Facts about one method or constructor of a program class.
struct ClassMethodInfo {
    std::string_view returnType;
    ParamList params;
    bool isConstructor = false;
    // Declared again with another number of parameters: C++ picks one of the overloads
    // by the number of arguments, so no count is checked.
    bool overloaded = false;
};

// Names in sorted order, each once: the fields of a class.
class SortedNames {
public:
    // Adds `name` where it sorts; true when it was not there yet.
    bool insert(std::string_view name);
    std::size_t count(std::string_view name) const;
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    std::vector<std::string_view>::const_iterator begin() const { return names_.begin(); }
    std::vector<std::string_view>::const_iterator end() const { return names_.end(); }
    // Takes names already sorted and unique.
    void assignSorted(std::vector<std::string_view>&& names) { names_ = std::move(names); }

private:
    std::vector<std::string_view> names_;
};

// The methods of a class by name, in name order, one per name.
class MethodTable {
public:
    using Entry = std::pair<std::string_view, ClassMethodInfo>;
    using const_iterator = std::vector<Entry>::const_iterator;
    const_iterator find(std::string_view name) const;
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The method `name`; throws std::out_of_range when the class has none.
    const ClassMethodInfo& at(std::string_view name) const;
    // Enters the method `name`, replacing one of the same name.
    void set(std::string_view name, const ClassMethodInfo& method);
    // Takes entries already sorted by name, each name once.
    void assignSorted(std::vector<Entry>&& entries) { entries_ = std::move(entries); }

private:
    std::vector<Entry> entries_;
};

// Facts about one program class.
struct ClassInfo {
    // The class's name, in the tree (or in the table, for an entry made by define).
    const std::string* name = nullptr;
    SortedNames fields;
    // The fields declared with a scalar, string, array or map type, in declaration order,
    // with the C++ text of their zero: a new object starts with these rather than null.
    std::vector<std::pair<std::string_view, std::string_view>> fieldZeros;
    MethodTable methods;
};

// One class that has a method of some name (constructors included).
struct ClassMethodRef {
    const std::string* className;
    const ClassMethodInfo* method;
};

// The classes that have a method of one name, in class-name order.
struct ClassMethodRefs {
    const ClassMethodRef* first;
    const ClassMethodRef* last;
    const ClassMethodRef* begin() const { return first; }
    const ClassMethodRef* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

class ClassTable {
public:
    ClassTable() = default;
    // The entries point into the table itself.
    ClassTable(const ClassTable&) = delete;
    ClassTable& operator=(const ClassTable&) = delete;

    // Fills the table from the tree's classes (previous contents dropped); a later class of
    // a name replaces an earlier one. The tree must outlive the table's use.
    void build(const std::vector<std::unique_ptr<ClassDef>>& classes);
    // The entry of the class `name`, made (empty) when there is none: for tables put together
    // by hand. References to entries stay valid only until the next define or build.
    ClassInfo& define(std::string_view name);
    void clear();

    bool empty() const { return classes_.empty(); }
    std::size_t size() const { return classes_.size(); }
    // The class `name` (the empty name included); null for none.
    const ClassInfo* find(std::string_view name) const;
    std::size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    // Every class in name order.
    const std::vector<const ClassInfo*>& inNameOrder() const;
    // The classes that have a method `name`, in class-name order; null when none has.
    const ClassMethodRefs* withMethod(std::string_view name) const;

private:
    // Drops what is derived from the entries (the name order and the method index).
    void forgetOrder();

    NameSet names_;
    // By position in names_.
    std::vector<ClassInfo> classes_;
    // The names of the entries made by define.
    std::deque<std::string> ownNames_;

    // The entry find found last: the translation looks the same class up several times in a
    // row (a constructor call, then the methods called on the new object).
    mutable const ClassInfo* lastFound_ = nullptr;
    // Built on first use.
    mutable std::vector<const ClassInfo*> sorted_;
    mutable bool sortedKnown_ = false;
    mutable NameSet methodNames_;
    mutable std::vector<ClassMethodRefs> methodOwners_; // by position in methodNames_
    mutable std::vector<ClassMethodRef> ownerPool_;
    mutable bool methodsKnown_ = false;

    // Scratch of build, kept to spare a block per class.
    std::vector<std::uint32_t> order_;
    std::vector<bool> zeroed_;
};

} // namespace Kelvo6
