// The facts the generator keeps about the program's classes: views of the syntax tree in flat,
// sorted vectors, found by name through a hash index, so that a program of many classes costs
// a few small blocks per class rather than a tree of copied names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "support/name_set.hpp"

namespace Kelvo6 {

// The parameters of a class method, (declared type word, name) each: a view of the list in the
// tree, which outlives the table.
class ParamList {
public:
    using Param = std::pair<std::string, std::string>;
    ParamList() = default;
    ParamList(const std::vector<Param>& params) : list_(&params) {}
    // A view of a temporary list would dangle.
    ParamList(std::vector<Param>&&) = delete;
    const Param* begin() const { return list_ ? list_->data() : nullptr; }
    const Param* end() const { return list_ ? list_->data() + list_->size() : nullptr; }
    std::size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    const Param& operator[](std::size_t i) const { return (*list_)[i]; }

private:
    const std::vector<Param>* list_ = nullptr;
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

// Names in sorted order, each once: the fields of a class. The names are those of the tree
// (or of whoever fills the set), which outlive it.
class SortedNames {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;
        explicit const_iterator(const std::string* const* at) : at_(at) {}
        const std::string& operator*() const { return **at_; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }
        bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

    private:
        const std::string* const* at_;
    };
    // Adds `name` where it sorts; true when it was not there yet.
    bool insert(const std::string& name);
    std::size_t count(std::string_view name) const;
    // The place of `name` in name order; -1 for a name not in the set.
    int indexOf(std::string_view name) const;
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const_iterator begin() const { return const_iterator(names_.data()); }
    const_iterator end() const { return const_iterator(names_.data() + names_.size()); }
    // Takes names already sorted and unique.
    void assignSorted(std::vector<const std::string*>&& names) { names_ = std::move(names); }

private:
    std::vector<const std::string*> names_;
};

// The methods of a class by name, in name order, one per name.
class MethodTable {
public:
    // (the method's name, which outlives the table; its facts)
    using Entry = std::pair<const std::string*, ClassMethodInfo>;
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
    void set(const std::string& name, const ClassMethodInfo& method);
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
    // The fields declared with a scalar, string, array or map type, in declaration order: a
    // new object starts with their zeros (fieldZeroText) rather than null.
    std::vector<const ClassField*> fieldZeros;
    // The fields declared with a first value, in declaration order.
    std::vector<const ClassField*> firstValues;
    MethodTable methods;
};

// The C++ text of the zero a field of the declared type starts with; empty for untyped
// fields, which start null.
std::string_view fieldZeroText(const std::string& type);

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
    // find without the memory of the last class found (the table stays unchanged).
    const ClassInfo* lookUp(std::string_view name) const;
    std::size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    // Every class in name order.
    const std::vector<const ClassInfo*>& inNameOrder() const;
    // The classes that have a method `name`, in class-name order; null when none has.
    const ClassMethodRefs* withMethod(std::string_view name) const;
    // The program-wide number of a field name (its place among the distinct field names of
    // all classes, in name order); -1 for a name no class declares.
    int fieldNumber(std::string_view name) const;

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
    void buildNameOrder() const;
    void buildMethodIndex() const;

    // The distinct field names of all classes, in name order.
    std::vector<const std::string*> fieldNames_;

    // Scratch of build, kept to spare a block per class.
    std::vector<std::uint32_t> order_;
    std::vector<bool> zeroed_;
};

} // namespace Kelvo6
