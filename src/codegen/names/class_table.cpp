// The generator's class table (see class_table.hpp).
#include "codegen/names/class_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace Kelvo6 {

// The C++ text that creates the zero of a field type. The spelling must match exactly; any other
// type gives an empty text, which fillClassInfo takes to mean that the field gets no zero. The
// views are of literals and stay valid for the whole run.
std::string_view fieldZeroText(const std::string& type) {
    if (type == "int") return "Value((long long)0)";
    if (type == "double") return "Value(0.0)";
    if (type == "bool") return "Value(false)";
    if (type == "string" || type == "String") return "Value(std::string())";
    if (type == "array") return "Value(std::vector<Value>())";
    if (type == "map") return "Value(std::map<std::string, Value>())";
    return "";
}

namespace {

// Compares the texts, not the pointers, and must order names just as the sorts in fillClassInfo
// do, or the binary searches miss entries.
bool entryBefore(const MethodTable::Entry& entry, std::string_view name) {
    return *entry.first < name;
}

bool nameBefore(const std::string* entry, std::string_view name) {
    return *entry < name;
}

} // namespace

// Keeps the address of `name`, not a copy, so the string must outlive the table and must not be a
// temporary. A duplicate returns false and leaves the earlier pointer in place.
bool SortedNames::insert(const std::string& name) {
    auto at = std::lower_bound(names_.begin(), names_.end(), name, nameBefore);
    if (at != names_.end() && **at == name) return false;
    names_.insert(at, &name);
    return true;
}

// The index is the place in sorted order, so it holds only until the next insert: in {b, d} the
// name d has 1, and after inserting c it has 2. An unknown name gives -1.
int SortedNames::indexOf(std::string_view name) const {
    auto at = std::lower_bound(names_.begin(), names_.end(), name, nameBefore);
    return at != names_.end() && **at == name ? static_cast<int>(at - names_.begin()) : -1;
}

std::size_t SortedNames::count(std::string_view name) const {
    auto at = std::lower_bound(names_.begin(), names_.end(), name, nameBefore);
    return at != names_.end() && **at == name ? 1 : 0;
}

MethodTable::const_iterator MethodTable::find(std::string_view name) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name, entryBefore);
    // lower_bound stops at the first name not less than the one sought, which may be a different
    // one, hence the comparison.
    return at != entries_.end() && *at->first == name ? at : entries_.end();
}

const ClassMethodInfo& MethodTable::at(std::string_view name) const {
    auto found = find(name);
    if (found == end()) throw std::out_of_range("map::at");
    return found->second;
}

// For a name already present only the method facts change; the key still points at the string
// given first, which therefore has to stay alive.
void MethodTable::set(const std::string& name, const ClassMethodInfo& method) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name, entryBefore);
    if (at != entries_.end() && *at->first == name)
        at->second = method;
    else
        entries_.insert(at, Entry(&name, method));
}

void ClassTable::clear() {
    names_.clear();
    classes_.clear();
    fieldNames_.clear();
    ownNames_.clear();
    forgetOrder();
}

// Drops all that is derived from the classes. These caches hold pointers to class entries and
// their methods, so this must run before the classes change; the flags make the next query build
// them again.
void ClassTable::forgetOrder() {
    lastFound_ = nullptr;
    sorted_.clear();
    sortedKnown_ = false;
    methodNames_.clear();
    methodOwners_.clear();
    ownerPool_.clear();
    methodsKnown_ = false;
}

namespace {

// The facts of one class, with sorting room of the caller's.
void fillClassInfo(ClassInfo& info, const ClassDef& c, std::vector<std::uint32_t>& order,
                   std::vector<bool>& zeroed) {
    // The entry points at names and fields inside the ClassDef, which must outlive the table.
    // `info` is expected to be fresh, as the lists below are appended to and not emptied.
    info.name = &c.name;

    // Fields: sorted by name (then by declaration), so that the first of each run is
    // the first declaration of its name, the one whose type gives the zero.
    const std::vector<ClassField>& fields = c.fields;
    order.clear();
    for (std::uint32_t i = 0; i < fields.size(); ++i)
        order.push_back(i);
    // std::sort does not keep equal elements in order, so the index breaks ties. For x:int,
    // a:bool, x:string the order is 1, 0, 2: the second x is skipped as a repeat, and the zero of
    // x comes from int.
    std::sort(order.begin(), order.end(), [&fields](std::uint32_t a, std::uint32_t b) {
        const int byName = fields[a].name.compare(fields[b].name);
        return byName != 0 ? byName < 0 : a < b;
    });
    std::vector<const std::string*> names;
    names.reserve(order.size());
    zeroed.assign(fields.size(), false);
    std::size_t zeroCount = 0;
    for (std::uint32_t i : order) {
        if (!names.empty() && *names.back() == fields[i].name) continue;
        names.push_back(&fields[i].name);
        zeroed[i] = !fieldZeroText(fields[i].type).empty();
        if (zeroed[i]) ++zeroCount;
    }
    // The names are sorted and without repeats at this point, as the binary searches of
    // SortedNames require.
    info.fields.assignSorted(std::move(names));
    info.fieldZeros.reserve(zeroCount);
    // Goes back to declaration order, so zeros and first values are listed as the class declares
    // them. A repeated field has one zero at most, but each of its declarations with a first value
    // is listed.
    for (std::uint32_t i = 0; i < fields.size(); ++i) {
        if (zeroed[i]) info.fieldZeros.push_back(&fields[i]);
        if (fields[i].firstValue) info.firstValues.push_back(&fields[i]);
    }

    // Methods: the last declaration of a name is the one kept; a name declared with
    // different numbers of parameters is overloaded.
    const auto& methods = c.methods;
    order.clear();
    for (std::uint32_t i = 0; i < methods.size(); ++i)
        if (methods[i]) order.push_back(i);
    std::sort(order.begin(), order.end(), [&methods](std::uint32_t a, std::uint32_t b) {
        const int byName = methods[a]->name.compare(methods[b]->name);
        return byName != 0 ? byName < 0 : a < b;
    });
    std::vector<MethodTable::Entry> entries;
    entries.reserve(order.size());
    for (std::size_t k = 0; k < order.size();) {
        std::size_t end = k + 1;
        bool overloaded = false;
        // Comparing neighbours is enough: if the numbers of parameters in a run differ at all,
        // some two neighbours differ. Numbers 1, 2, 1 mark the name as overloaded, and the third
        // declaration is kept.
        for (; end < order.size() && methods[order[end]]->name == methods[order[k]]->name;
             ++end)
            overloaded = overloaded || methods[order[end - 1]]->params.size() !=
                                           methods[order[end]]->params.size();
        const ClassMethod& last = *methods[order[end - 1]];
        entries.emplace_back(&last.name, ClassMethodInfo{last.returnType, last.params,
                                                        last.isConstructor, overloaded});
        k = end;
    }
    info.methods.assignSorted(std::move(entries));
}

} // namespace

void ClassTable::build(const std::vector<std::unique_ptr<ClassDef>>& classes) {
    clear();
    std::vector<const ClassDef*> kept;
    kept.reserve(classes.size());
    names_.reserve(classes.size());
    // A later class of a name replaces an earlier one: only the last of each name is read.
    for (const auto& c : classes) {
        if (!c) continue;
        // The index of a name in names_ is also its index in `kept` and then in classes_, which
        // every lookup relies on. For classes A, B and a second A, `kept` holds the second A, then
        // B.
        const auto added = names_.add(c->name);
        if (added.second)
            kept.push_back(c.get());
        else
            kept[added.first] = c.get();
    }
    classes_.resize(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        fillClassInfo(classes_[i], *kept[i], order_, zeroed_);
    for (const ClassInfo& info : classes_)
        for (const std::string& field : info.fields)
            fieldNames_.push_back(&field);
    std::sort(fieldNames_.begin(), fieldNames_.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    // The same field name in two classes has two addresses, so repeats are recognised by text.
    fieldNames_.erase(std::unique(fieldNames_.begin(), fieldNames_.end(),
                                  [](const std::string* a, const std::string* b) {
                                      return *a == *b;
                                  }),
                      fieldNames_.end());
}

// Numbers run over the sorted field names of all classes given to build(): with fields x, y in one
// class and a, x in another, a is 0, x is 1 and y is 2. define() adds nothing to this list.
int ClassTable::fieldNumber(std::string_view name) const {
    auto at = std::lower_bound(fieldNames_.begin(), fieldNames_.end(), name, nameBefore);
    return at != fieldNames_.end() && **at == name ? static_cast<int>(at - fieldNames_.begin())
                                                   : -1;
}

ClassInfo& ClassTable::define(std::string_view name) {
    // Needed even when the class exists, because the caller may change its methods through the
    // returned reference; such changes must be finished before withMethod() builds its index.
    forgetOrder();
    const std::size_t at = names_.find(name);
    if (at != NameSet::npos) return classes_[at];
    // Both names_ and the class entry go on referring to this stored string, so the container must
    // not move its elements when it grows.
    ownNames_.emplace_back(name);
    names_.add(ownNames_.back());
    classes_.emplace_back();
    classes_.back().name = &ownNames_.back();
    return classes_.back();
}

// Remembers the last hit, as the same class is often asked for in a row; a miss leaves it
// untouched. Although const, it writes lastFound_, so threads that share the table need lookUp()
// instead, which writes nothing.
const ClassInfo* ClassTable::find(std::string_view name) const {
    if (lastFound_ && std::string_view(*lastFound_->name) == name) return lastFound_;
    const ClassInfo* found = lookUp(name);
    if (found) lastFound_ = found;
    return found;
}

const ClassInfo* ClassTable::lookUp(std::string_view name) const {
    const std::size_t at = names_.find(name);
    return at == NameSet::npos ? nullptr : &classes_[at];
}

// Expects methodNames_ to be empty, as forgetOrder() leaves it, because `counts` is indexed by the
// numbers that methodNames_ hands out from 0.
void ClassTable::buildMethodIndex() const {
    if (!sortedKnown_) buildNameOrder();
    // Two walks over the classes in name order: the first counts the classes of each
    // method name, the second puts them in place, each name's classes side by side.
    std::vector<std::size_t> counts;
    for (const ClassInfo* cls : sorted_)
        for (const auto& method : cls->methods) {
            const auto added = methodNames_.add(*method.first);
            if (added.second) counts.push_back(0);
            ++counts[added.first];
        }
    std::size_t total = 0;
    // Turns counts into start places: 2, 1, 3 become 0, 2, 3 with a total of 6. The second walk
    // moves each start on to its end, giving 2, 3, 6.
    for (std::size_t& count : counts) {
        const std::size_t start = total;
        total += count;
        count = start;
    }
    // Takes its full size before any pointer into it is stored below; growing it later would leave
    // those pointers dangling.
    ownerPool_.resize(total);
    for (const ClassInfo* cls : sorted_)
        for (const auto& method : cls->methods)
            ownerPool_[counts[methodNames_.find(*method.first)]++] = {cls->name,
                                                                      &method.second};
    // counts[i] is now where the classes of name i end.
    methodOwners_.reserve(counts.size());
    std::size_t start = 0;
    for (const std::size_t end : counts) {
        methodOwners_.push_back({ownerPool_.data() + start, ownerPool_.data() + end});
        start = end;
    }
    methodsKnown_ = true;
}

const std::vector<const ClassInfo*>& ClassTable::inNameOrder() const {
    if (!sortedKnown_) buildNameOrder();
    return sorted_;
}

void ClassTable::buildNameOrder() const {
    sorted_.clear();
    sorted_.reserve(classes_.size());
    for (const ClassInfo& info : classes_)
        sorted_.push_back(&info);
    std::sort(sorted_.begin(), sorted_.end(),
              [](const ClassInfo* a, const ClassInfo* b) { return *a->name < *b->name; });
    sortedKnown_ = true;
}

// Null when no class has the method; otherwise a range of its classes in name order, valid until
// the table is next changed by build(), clear() or define().
const ClassMethodRefs* ClassTable::withMethod(std::string_view name) const {
    if (!methodsKnown_) buildMethodIndex();
    const std::size_t at = methodNames_.find(name);
    return at == NameSet::npos ? nullptr : &methodOwners_[at];
}

} // namespace Kelvo6
