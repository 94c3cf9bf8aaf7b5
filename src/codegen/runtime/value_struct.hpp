struct Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// The kind of a value: tests on it are integer compares.
enum class ValueTag : unsigned char { Null, Int, Double, Bool, String, Color, Array, Map, Object, Handle, Function };

// One record per class name, made on first use and kept for the program's life, so that an
// object's class is a pointer and two objects of one class share the same record. A class of
// the program lists its fields in name order: an object keeps them in slots in that order.
// Each field also has the program-wide number of its name (ascending with the names), by
// which a member read finds the slot without comparing text.
struct ClassRecord {
    std::string name;
    std::vector<std::string> fields;
    std::vector<int> fieldIds;
    static const ClassRecord* named(const std::string& name) { return &entry(name); }
    static const ClassRecord* define(const std::string& name, std::initializer_list<std::pair<const char*, int>> declared) {
        ClassRecord& record = entry(name);
        record.fields.clear();
        record.fieldIds.clear();
        for (const auto& field : declared) { record.fields.push_back(field.first); record.fieldIds.push_back(field.second); }
        return &record;
    }
    // The slot of a field; -1 for a name the class does not declare.
    int slotOf(const std::string& field) const {
        auto at = std::lower_bound(fields.begin(), fields.end(), field);
        return at != fields.end() && *at == field ? (int)(at - fields.begin()) : -1;
    }
    int slotOfId(int id) const {
        auto at = std::lower_bound(fieldIds.begin(), fieldIds.end(), id);
        return at != fieldIds.end() && *at == id ? (int)(at - fieldIds.begin()) : -1;
    }
private:
    static ClassRecord& entry(const std::string& name) {
        static std::map<std::string, ClassRecord> records;
        auto found = records.find(name);
        if (found == records.end()) found = records.emplace(name, ClassRecord{name, {}, {}}).first;
        return found->second;
    }
};

// Counted cells behind strings, functions, arrays, maps and objects. Strings are never changed
// once shared (a change copies first), so a string behaves as a plain value; arrays, maps and
// objects are shared by every value that holds them. Counts are not atomic: values belong to
// the thread that made them. A cycle of containers is never freed.
struct ValueTextCell { long refs; std::string text; };
struct ValueArrayCell { long refs; ValueArray items; };
// A map's entries, or an object's members: its class's fields in slots, any other member it
// was given in `entries`. `view` holds the object's members by name for entries() to hand out.
struct ValueMapCell {
    long refs;
    ValueMap entries;
    const ClassRecord* cls;
    std::vector<Value> slots = {};
    ValueMap* view = nullptr;
    ~ValueMapCell();
};
// A function: its name (empty for an anonymous one), the number of arguments it takes and its
// body, a callable of the arguments that holds whatever the function captured.
struct ValueFunctionCell {
    long refs;
    std::string name;
    std::size_t arity;
    ValueFunctionCell(const std::string& name, std::size_t arity) : refs(1), name(name), arity(arity) {}
    virtual ~ValueFunctionCell() {}
    virtual Value invoke(const ValueArray& args) = 0;
};

struct Value {
    ValueTag tag = ValueTag::Null;
    union {
        long long i;
        double d;
        bool b;
        void* h;
        ValueTextCell* s;
        ValueArrayCell* a;
        ValueMapCell* m;
        ValueFunctionCell* f;
    };

    Value() : i(0) {}
    Value(std::nullptr_t) : i(0) {}
    Value(std::ostream&) : i(0) {}
    Value(int v) : tag(ValueTag::Int), i(v) {}
    Value(long long v) : tag(ValueTag::Int), i(v) {}
    Value(long v) : tag(ValueTag::Int), i(v) {}
    Value(unsigned v) : tag(ValueTag::Int), i(v) {}
    Value(unsigned long v) : tag(ValueTag::Int), i((long long)v) {}
    Value(unsigned long long v) {
        if (v > 9223372036854775807ull) { tag = ValueTag::Double; d = (double)v; }
        else { tag = ValueTag::Int; i = (long long)v; }
    }
    Value(double v) : tag(ValueTag::Double), d(v) {}
    Value(bool v) : tag(ValueTag::Bool), i(0) { b = v; }
    Value(const std::string& v) : tag(ValueTag::String), s(new ValueTextCell{1, v}) {}
    Value(std::string&& v) : tag(ValueTag::String), s(new ValueTextCell{1, std::move(v)}) {}
    Value(const char* v) : tag(ValueTag::String), s(new ValueTextCell{1, v ? v : ""}) {}
    Value(const ValueArray& v) : tag(ValueTag::Array), a(new ValueArrayCell{1, v}) {}
    Value(ValueArray&& v) : tag(ValueTag::Array), a(new ValueArrayCell{1, std::move(v)}) {}
    Value(const ValueMap& v) : tag(ValueTag::Map), m(new ValueMapCell{1, v, nullptr}) {}
    Value(ValueMap&& v) : tag(ValueTag::Map), m(new ValueMapCell{1, std::move(v), nullptr}) {}
    Value(const std::string& type, const std::string& v) : tag(type == "color" ? ValueTag::Color : ValueTag::String), s(new ValueTextCell{1, v}) {}

    Value(const Value& other) : tag(other.tag), i(other.i) { retain(); }
    Value(Value&& other) noexcept : tag(other.tag), i(other.i) { other.tag = ValueTag::Null; other.i = 0; }
    Value& operator=(const Value& other) {
        if (this != &other) { Value held(other); swap(held); }
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) { Value held(std::move(other)); swap(held); }
        return *this;
    }
    ~Value() { release(); }
    void swap(Value& other) noexcept {
        std::swap(tag, other.tag);
        std::swap(i, other.i);
    }

    static Value makeObject(const std::string& className) { return makeObject(ClassRecord::named(className)); }
    // A new object of the class with every field null.
    static Value makeObject(const ClassRecord* cls) {
        Value v;
        v.tag = ValueTag::Object;
        v.m = new ValueMapCell{1, ValueMap(), cls};
        v.m->slots.resize(cls->fields.size());
        return v;
    }
    static Value makeHandle(void* handle) { Value v; v.tag = ValueTag::Handle; v.h = handle; return v; }
    // A function of `arity` arguments whose body is called with the argument list.
    template <typename Body> static Value makeFunction(const std::string& name, std::size_t arity, Body body) {
        struct Cell : ValueFunctionCell {
            Body body;
            Cell(const std::string& name, std::size_t arity, Body&& body) : ValueFunctionCell(name, arity), body(std::move(body)) {}
            Value invoke(const ValueArray& args) override { return body(args); }
        };
        Value v;
        v.tag = ValueTag::Function;
        v.f = new Cell(name, arity, std::move(body));
        return v;
    }
    // A function known by its name only, which cannot be called.
    static Value makeFunction(const std::string& name) {
        return makeFunction(name, 0, [name](const ValueArray&) -> Value { raise("the function '" + name + "' cannot be called"); });
    }
    // The value of a function of the program: `fn` converts its arguments from the Values it is
    // called with. A variable of the same name in the scope of the call is that variable.
    template <typename R, typename... P> static Value of(R (*fn)(P...), const char* name) {
        return makeFunction(name, sizeof...(P), [fn](const ValueArray& args) -> Value { return invokeWith(fn, args, std::index_sequence_for<P...>()); });
    }
    static const Value& of(const Value& variable, const char*) { return variable; }
    template <typename T, typename std::enable_if<!std::is_function<T>::value, int>::type = 0>
    static Value of(const T& variable, const char*) { return Value(variable); }
    // The method `method` of the object `self`, as a function; `call` dispatches a call to it.
    // Any other value reads its member `method`.
    template <typename Call> static Value bind(const Value& self, const char* method, Call call) {
        if (!self.isObject() || self.has(method)) return self.get(method);
        return makeFunction(self.m->cls->name + "." + method, (std::size_t)-1, [held = Value(self), call](const ValueArray& args) mutable -> Value { return call(held, args); });
    }
    // Calls a function value; any other value raises an error.
    Value call(const ValueArray& args) const {
        if (tag != ValueTag::Function) raise("cannot call a " + typeName());
        if (f->arity != (std::size_t)-1 && f->arity != args.size())
            raise((f->name.empty() ? std::string("the function") : "'" + f->name + "'") + " takes " + std::to_string(f->arity) + (f->arity == 1 ? " argument" : " arguments") + ", not " + std::to_string(args.size()));
        const Value held(*this); // the call may drop the last other reference to the function
        return held.f->invoke(args);
    }
    template <typename... A> Value operator()(const A&... args) const { return call(ValueArray{Value(args)...}); }
    // obj.member(args) where no class has a method `member`: a member that holds a function is
    // called.
    static Value callMember(const Value& receiver, const std::string& member, const ValueArray& args) {
        if (receiver.has(member) && receiver.get(member).isFunction()) return receiver.get(member).call(args);
        noMethod(member, receiver);
    }
    static Value makeArray(const std::string&, const ValueArray& items) { return Value(items); }
    static Value array() { return Value(ValueArray()); }
    static Value map() { return Value(ValueMap()); }

    bool isNull() const { return tag == ValueTag::Null; }
    bool isInt() const { return tag == ValueTag::Int; }
    bool isFloat() const { return tag == ValueTag::Double; }
    bool isNumber() const { return tag == ValueTag::Int || tag == ValueTag::Double; }
    bool isString() const { return tag == ValueTag::String; }
    bool isBool() const { return tag == ValueTag::Bool; }
    bool isArray() const { return tag == ValueTag::Array; }
    bool isContainer() const { return tag == ValueTag::Array; }
    bool isMap() const { return tag == ValueTag::Map; }
    bool isHandle() const { return tag == ValueTag::Handle; }
    bool isColor() const { return tag == ValueTag::Color; }
    bool isFunction() const { return tag == ValueTag::Function; }
    bool isObject() const { return tag == ValueTag::Object; }
    bool hasEntries() const { return tag == ValueTag::Map || tag == ValueTag::Object; }
    bool is(const char* type) const {
        if (tag == ValueTag::Object) return m->cls->name == type;
        const char* name = tagName(tag);
        while (*name && *name == *type) { ++name; ++type; }
        return *name == *type;
    }
    bool is(const std::string& type) const { return is(type.c_str()); }
    // The kind's name as `typeOf` reports it; an object's is its class name.
    std::string typeName() const { return tag == ValueTag::Object ? m->cls->name : std::string(tagName(tag)); }
    static const char* tagName(ValueTag t) {
        static const char* const names[] = {"null", "int", "double", "bool", "string", "color", "array", "map", "object", "handle", "function"};
        return names[(int)t];
    }
    // The same container, map or object (not merely equal contents).
    bool sameAs(const Value& other) const { return tag == other.tag && i == other.i; }

    // The payload of each kind; a value of another kind reads as zero, false or empty.
    long long intValue() const { return tag == ValueTag::Int ? i : 0; }
    double floatValue() const { return tag == ValueTag::Double ? d : 0.0; }
    bool boolValue() const { return tag == ValueTag::Bool ? b : false; }
    void* handle() const { return tag == ValueTag::Handle ? h : nullptr; }
    const std::string& str() const {
        static const std::string empty;
        return hasText() ? s->text : empty;
    }
    const ValueArray& items() const {
        static const ValueArray empty;
        return tag == ValueTag::Array ? a->items : empty;
    }
    // The elements of an array, to change in place; any other value gives a scratch list
    // whose changes are not kept.
    ValueArray& items() {
        if (tag == ValueTag::Array) return a->items;
        static thread_local ValueArray scratch;
        scratch.clear();
        return scratch;
    }
    // A map's entries; an object's members by name, as they are when this is called (a change
    // made through them does not reach the object: set() changes it).
    const ValueMap& entries() const {
        static const ValueMap empty;
        if (isObject()) return memberView();
        return isMap() ? m->entries : empty;
    }
    ValueMap& entries() {
        if (isObject()) return memberView();
        if (isMap()) return m->entries;
        static thread_local ValueMap scratch;
        scratch.clear();
        return scratch;
    }
    // The field in slot k of an object just made of its class.
    Value& slot(std::size_t k) const { return m->slots[k]; }
    // A field of an object of the class `cls`, by its slot; for any other value, the member
    // `name` as a store reaches it.
    Value& slotIn(const ClassRecord* cls, std::size_t k, const char* name) {
        if (tag == ValueTag::Object && m->cls == cls) return m->slots[k];
        return (*this)[name];
    }
    // Reads a field of an object of the class `cls` by its slot; any other value's member
    // `name` as a read finds it.
    Value& fieldIn(const ClassRecord* cls, std::size_t k, const char* name, int line = 0) const {
        if (tag == ValueTag::Object && m->cls == cls) return m->slots[k];
        return get(name, line);
    }
    // Reads the member `name`, whose program-wide field number is id.
    Value& field(int id, const char* name, int line = 0) const {
        if (tag == ValueTag::Object) {
            const int k = m->cls->slotOfId(id);
            if (k >= 0) return m->slots[(std::size_t)k];
        }
        return get(name, line);
    }
    // The place the member `name` (field number id) is stored.
    Value& place(int id, const char* name) {
        if (tag == ValueTag::Object) {
            const int k = m->cls->slotOfId(id);
            if (k >= 0) return m->slots[(std::size_t)k];
        }
        return (*this)[name];
    }

    int asInt() const { return isFloat() ? (int)d : (int)intValue(); }
    long long asLong() const { return isFloat() ? wholeOf(d) : intValue(); }
    // A double becomes an int toward zero; one that is infinite, NaN or outside the 64-bit
    // range has no int, which is an error rather than an arbitrary number.
    static long long wholeOf(double v) {
        if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) raise("the double " + Value(v).toString() + " does not fit in an int");
        return (long long)v;
    }
    double asFloat() const { return isInt() ? (double)i : floatValue(); }
    std::string asString() const { return isString() ? s->text : toString(); }
    bool asBool() const { return isInt() ? i != 0 : (isFloat() ? d != 0.0 : boolValue()); }
    ValueArray asArray() const { return items(); }
    void* asHandle() const { return handle(); }

    // Number of elements of an array, entries of a map or object, bytes of a string.
    std::size_t size() const {
        if (tag == ValueTag::Array) return a->items.size();
        if (hasEntries()) return m->slots.size() + m->entries.size();
        if (hasText()) return s->text.size();
        return 0;
    }
    void push(Value item) {
        if (isNull()) *this = array();
        if (!isArray()) raise("cannot push onto " + typeName());
        a->items.push_back(std::move(item));
    }
    void set(const std::string& key, Value item) { (*this)[key] = std::move(item); }
    bool has(const std::string& key) const { return hasEntries() && ((isObject() && m->cls->slotOf(key) >= 0) || m->entries.find(key) != m->entries.end()); }
    [[noreturn]] static void raise(const std::string& message) { kelvo_raise(message); }
    // The message with the line of the subscript or member read that failed, when known.
    [[noreturn]] static void raiseAt(const std::string& message, int line) {
        if (line <= 0) raise(message);
        const std::string text = message + " at line " + std::to_string(line);
        kelvo_note_raise(text, message, line);
        throw std::runtime_error(text);
    }

    // Reads a member: a missing key of a map or object reads null and is not added. The
    // place returned is the member itself, so a method called on it reaches the same object.
    Value& get(const std::string& key, int line = 0) const {
        if (hasEntries()) {
            if (isObject()) {
                const int k = m->cls->slotOf(key);
                if (k >= 0) return m->slots[(std::size_t)k];
            }
            auto found = m->entries.find(key);
            return found == m->entries.end() ? nullSlot() : found->second;
        }
        if (isHandle() && h && key == "text") return textSlot(windowText());
        if (isNull()) raiseAt("null has no member '" + key + "'", line);
        raiseAt("no member '" + key + "' for " + typeName(), line);
    }
    // Reads an element: an array's by position, a string's character, a map's by key.
    Value& at(const Value& index, int line = 0) const {
        if (index.isString() && !isString()) return get(index.s->text, line);
        if (!index.isNumber()) raiseAt("cannot index by a " + index.typeName(), line);
        return at(index.asLong(), line);
    }
    Value& at(long long index, int line = 0) const {
        if (isNull()) raiseAt("null has no index " + std::to_string(index), line);
        if (isString()) return textSlot(charAt(s->text, index));
        if (!isArray()) raiseAt("cannot index " + typeName(), line);
        if (index < 0) raiseAt("negative index " + std::to_string(index), line);
        if ((unsigned long long)index >= a->items.size()) raiseAt(outOfRange(index, a->items.size()), line);
        return a->items[(std::size_t)index];
    }
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    Value& at(T index, int line = 0) const { return at((long long)index, line); }

    // The place a member is stored: a missing key of a map or object is added; a null
    // variable becomes a map.
    Value& operator[](const std::string& key) {
        if (isHandle() && h && key == "text") return textSlot(windowText());
        if (isNull()) *this = map();
        if (!hasEntries()) raise("no member '" + key + "' for " + typeName());
        if (isObject()) {
            const int k = m->cls->slotOf(key);
            if (k >= 0) return m->slots[(std::size_t)k];
        }
        return m->entries[key];
    }
    Value& operator[](const char* key) { return (*this)[std::string(key)]; }
    const Value& operator[](const std::string& key) const { return get(key); }
    const Value& operator[](const char* key) const { return get(key); }
    Value& operator[](long long index) {
        if (isString()) return textSlot(charAt(s->text, index));
        if (!isArray()) raise("cannot index " + typeName());
        if (index < 0) raise("negative index " + std::to_string(index));
        if ((unsigned long long)index >= a->items.size()) raise(outOfRange(index, a->items.size()));
        return a->items[(std::size_t)index];
    }
    Value& operator[](int index) { return (*this)[(long long)index]; }
    Value& operator[](long index) { return (*this)[(long long)index]; }
    Value& operator[](std::size_t index) { return (*this)[(long long)index]; }
    template <typename T, typename std::enable_if<std::is_same<T, Value>::value, int>::type = 0>
    Value& operator[](const T& index) {
        if (index.isString() && !isString()) return (*this)[index.s->text];
        if (!index.isNumber()) raise("cannot index by a " + index.typeName());
        return (*this)[index.asLong()];
    }

    // The one-character string at byte index of s.
    static std::string charAt(const std::string& text, long long index) {
        if (index < 0) raise("negative index " + std::to_string(index) + " of a string of length " + std::to_string(text.size()));
        if ((unsigned long long)index >= text.size()) raise("index " + std::to_string(index) + " out of range for string of length " + std::to_string(text.size()));
        return std::string(1, text[(std::size_t)index]);
    }
    // The elements a for-each visits: an array's elements, a map's keys in ascending order.
    // Called on the loop's own value, which a map's keys then replace.
    ValueArray& loopElements() {
        if (hasEntries()) {
            ValueArray keys;
            keys.reserve(m->entries.size());
            for (const auto& kv : m->entries) keys.push_back(Value(kv.first));
            *this = Value(std::move(keys));
        }
        return items();
    }

    // Integer division and remainder that never trap: a zero divisor gives 0, and dividing the
    // smallest integer by -1 wraps instead of overflowing.
    static long long intDiv(long long x, long long y) { return y == 0 ? 0 : (y == -1 ? (long long)(0ull - (unsigned long long)x) : x / y); }
    static long long intMod(long long x, long long y) { return y == 0 || y == -1 ? 0 : x % y; }
    static double floatDiv(double x, double y) { return y == 0 ? 0.0 : x / y; }
    // Raised by a method call on a value whose class has no such method.
    [[noreturn]] static Value noMethod(const std::string& method, const Value& receiver) { raise("no method '" + method + "' for " + receiver.typeName()); }

    // A new array, map or object holding the same elements; any other value is itself.
    Value copy() const {
        if (isArray()) return Value(a->items);
        if (hasEntries()) {
            Value result = isObject() ? makeObject(m->cls) : map();
            result.m->entries = m->entries;
            result.m->slots = m->slots;
            return result;
        }
        return *this;
    }
    // A copy that copies every container inside too; one reached again on the way down is
    // copied once, so a copy of a structure with cycles has the same cycles.
    Value deepCopy() const {
        std::map<const void*, Value> done;
        return deepCopy(done, 0);
    }
    // Same contents, looking inside containers (each pair of containers compared once).
    static bool deepEquals(const Value& x, const Value& y) {
        std::vector<std::pair<const void*, const void*>> seen;
        return deepEquals(x, y, seen, 0);
    }

    std::string toString() const {
        std::string out;
        appendText(out);
        return out;
    }
    void appendText(std::string& out) const {
        switch (tag) {
        case ValueTag::Null: out += "null"; return;
        case ValueTag::Int: out += std::to_string(i); return;
        case ValueTag::Double: out += std::to_string(d); return;
        case ValueTag::Bool: out += b ? "true" : "false"; return;
        case ValueTag::String: case ValueTag::Color: out += s->text; return;
        case ValueTag::Handle: out += "[handle]"; return;
        case ValueTag::Function: out += f->name.empty() ? std::string("[function]") : "[function:" + f->name + "]"; return;
        default: break;
        }
        // A container met again inside itself prints as [...] or {...} there.
        static thread_local std::vector<const void*> open;
        const void* cell = h;
        const bool list = isArray();
        for (const void* outer : open) if (outer == cell) { out += list ? "[...]" : "{...}"; return; }
        if (open.size() >= nestingLimit) tooDeep();
        open.push_back(cell);
        struct Close { ~Close() { open.pop_back(); } } close;
        if (list) {
            out += '[';
            for (std::size_t k = 0; k < a->items.size(); k++) { if (k) out += ", "; a->items[k].appendText(out); }
            out += ']';
        } else {
            out += '{';
            bool first = true;
            eachMember([&](const std::string& name, const Value& member) {
                if (!first) out += ", ";
                out += name; out += ": "; member.appendText(out); first = false;
            });
            out += '}';
        }
    }
    const char* c_str() const { static thread_local std::string buffer; buffer = toString(); return buffer.c_str(); }
    Value operator+(const Value& other) const {
        if (isString() && other.isString()) return Value(s->text + other.s->text);
        if (isString()) return Value(s->text + other.toString());
        if (other.isString()) return Value(toString() + other.s->text);
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)i + (unsigned long long)other.i));
        if (isNumber() && other.isNumber()) return Value(asFloat() + other.asFloat());
        return Value(toString() + other.toString());
    }
    // Appends in place when this value holds the only reference to its text.
    Value& operator+=(const Value& other) {
        if (isString() && s->refs == 1) { if (other.isString()) s->text += other.s->text; else other.appendText(s->text); return *this; }
        return *this = *this + other;
    }
    bool operator==(const Value& other) const {
        if (isInt() && other.isFloat()) return (double)i == other.d;
        if (isFloat() && other.isInt()) return d == (double)other.i;
        if (tag != other.tag) return false;
        switch (tag) {
        case ValueTag::Null: return true;
        case ValueTag::Int: return i == other.i;
        case ValueTag::Double: return d == other.d;
        case ValueTag::Bool: return b == other.b;
        case ValueTag::String: case ValueTag::Color: return s->text == other.s->text;
        case ValueTag::Array: case ValueTag::Map: case ValueTag::Object: case ValueTag::Function: return i == other.i;
        default: return false;
        }
    }
    bool operator!=(const Value& other) const { return !(*this == other); }
    bool operator<(const Value& other) const {
        if (isInt() && other.isInt()) return i < other.i;
        if (isNumber() && other.isNumber()) return asFloat() < other.asFloat();
        if (isString() && other.isString()) return s->text < other.s->text;
        return false;
    }
    bool operator>(const Value& other) const { return other < *this; }
    bool operator<=(const Value& other) const { return !(other < *this); }
    bool operator>=(const Value& other) const { return !(*this < other); }
    Value operator-(const Value& other) const {
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)i - (unsigned long long)other.i));
        return Value(numberOr(0.0) - other.numberOr(0.0));
    }
    Value operator*(const Value& other) const {
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)i * (unsigned long long)other.i));
        return Value(numberOr(0.0) * other.numberOr(0.0));
    }
    Value operator/(const Value& other) const {
        double x = numberOr(0.0);
        double y = other.numberOr(1.0);
        if (y == 0) return Value(0.0);
        return Value(x / y);
    }
    Value operator%(const Value& other) const {
        long long x = isInt() ? i : (long long)numberOr(0.0);
        long long y = other.isInt() ? other.i : (long long)other.numberOr(1.0);
        return Value(intMod(x, y));
    }
    Value operator-() const {
        if (isInt()) return Value((long long)(0ull - (unsigned long long)i));
        if (isFloat()) return Value(-d);
        return Value(0);
    }
    explicit operator int() const { return asInt(); }
    explicit operator long long() const { return asLong(); }
    explicit operator double() const { return asFloat(); }
    explicit operator bool() const { return asBool(); }
    explicit operator std::string() const { return asString(); }
    static Value fromCaught() {
        try { throw; }
        catch (const Value& v) { return v; }
        catch (const std::string& text) { return Value(text); }
        catch (const char* text) { return Value(text ? text : ""); }
        catch (const std::exception& e) { return Value(e.what()); }
        catch (int v) { return Value(v); }
        catch (long long v) { return Value(v); }
        catch (double v) { return Value(v); }
        catch (bool v) { return Value(v); }
        catch (...) { return Value("unknown exception"); }
    }

    // Calls visit(name, member) for each member of a map or object, in name order.
    template <typename Visit> void eachMember(Visit visit) const {
        const std::vector<std::string>* names = isObject() ? &m->cls->fields : nullptr;
        std::size_t k = 0;
        const std::size_t fieldCount = names ? names->size() : 0;
        for (const auto& kv : m->entries) {
            for (; k < fieldCount && (*names)[k] < kv.first; k++) visit((*names)[k], m->slots[k]);
            visit(kv.first, kv.second);
        }
        for (; k < fieldCount; k++) visit((*names)[k], m->slots[k]);
    }

private:
    ValueMap& memberView() const {
        if (!m->view) m->view = new ValueMap();
        ValueMap& view = *m->view;
        view = m->entries;
        for (std::size_t k = 0; k < m->slots.size(); k++) view[m->cls->fields[k]] = m->slots[k];
        return view;
    }
    bool hasText() const { return tag == ValueTag::String || tag == ValueTag::Color; }
    double numberOr(double other) const { return isInt() ? (double)i : (isFloat() ? d : other); }
    // The arguments of a call, converted to the parameters of a function of the program.
    static Value& argumentAs(Value& v, const Value*) { return v; }
    static long long argumentAs(Value& v, const long long*) { return v.asLong(); }
    static int argumentAs(Value& v, const int*) { return v.asInt(); }
    static double argumentAs(Value& v, const double*) { return v.asFloat(); }
    static bool argumentAs(Value& v, const bool*) { return v.asBool(); }
    static std::string argumentAs(Value& v, const std::string*) { return v.asString(); }
    template <typename R, typename... P, std::size_t... K>
    static Value invokeWith(R (*fn)(P...), ValueArray args, std::index_sequence<K...>) {
        (void)args;
        return returned(fn, argumentAs(args[K], (const typename std::decay<P>::type*)nullptr)...);
    }
    template <typename R, typename... P, typename... A>
    static Value returned(R (*fn)(P...), A&&... args) { return Value(fn(std::forward<A>(args)...)); }
    template <typename... P, typename... A>
    static Value returned(void (*fn)(P...), A&&... args) { fn(std::forward<A>(args)...); return Value(); }
    void retain() const {
        if (hasText()) ++s->refs;
        else if (tag == ValueTag::Array) ++a->refs;
        else if (hasEntries()) ++m->refs;
        else if (tag == ValueTag::Function) ++f->refs;
    }
    void release() {
        if (hasText()) { if (--s->refs == 0) delete s; }
        else if (tag == ValueTag::Array) { if (--a->refs == 0) delete a; }
        else if (hasEntries()) { if (--m->refs == 0) delete m; }
        else if (tag == ValueTag::Function) { if (--f->refs == 0) delete f; }
    }
    // Containers nest at most this deep where they are printed, copied whole or compared whole.
    static const std::size_t nestingLimit = 10000;
    [[noreturn]] static void tooDeep() { raise("stack overflow: a value nested more than " + std::to_string(nestingLimit) + " levels deep"); }
    static std::string outOfRange(long long index, std::size_t size) {
        return "index " + std::to_string(index) + " out of range for " + std::to_string(size) + " elements";
    }
    std::string windowText() const {
        int len = GetWindowTextLengthA((HWND)h);
        std::string text(len, '\0');
        text.resize(GetWindowTextA((HWND)h, &text[0], len + 1));
        return text;
    }
    // A value made while reading (a window's text, a string's character) lives in a slot of a
    // ring that is reused only after many later reads, so several reads in one expression stay
    // intact.
    static Value& nullSlot() { return textSlot(Value()); }
    static Value& textSlot(Value made) {
        static thread_local Value slots[256];
        static thread_local unsigned next = 0;
        Value& slot = slots[next++ % 256];
        slot = std::move(made);
        return slot;
    }
    Value deepCopy(std::map<const void*, Value>& done, std::size_t depth) const {
        if (!isArray() && !hasEntries()) return *this;
        auto found = done.find(h);
        if (found != done.end()) return found->second;
        if (depth >= nestingLimit) tooDeep();
        Value result = isArray() ? array() : (isObject() ? makeObject(m->cls) : map());
        done[h] = result;
        if (isArray()) {
            result.a->items.reserve(a->items.size());
            for (const Value& item : a->items) result.a->items.push_back(item.deepCopy(done, depth + 1));
        } else {
            for (std::size_t k = 0; k < m->slots.size(); k++) result.m->slots[k] = m->slots[k].deepCopy(done, depth + 1);
            for (const auto& kv : m->entries) result.m->entries.emplace(kv.first, kv.second.deepCopy(done, depth + 1));
        }
        return result;
    }
    static bool deepEquals(const Value& x, const Value& y, std::vector<std::pair<const void*, const void*>>& seen, std::size_t depth) {
        const bool containers = (x.isArray() && y.isArray()) || (x.hasEntries() && y.hasEntries() && x.tag == y.tag);
        if (!containers) return x == y;
        if (x.isObject() && x.m->cls != y.m->cls) return false;
        if (x.h == y.h) return true;
        for (const auto& pair : seen) if (pair.first == x.h && pair.second == y.h) return true;
        if (depth >= nestingLimit) tooDeep();
        seen.emplace_back(x.h, y.h);
        if (x.isArray()) {
            if (x.a->items.size() != y.a->items.size()) return false;
            for (std::size_t k = 0; k < x.a->items.size(); k++) if (!deepEquals(x.a->items[k], y.a->items[k], seen, depth + 1)) return false;
            return true;
        }
        if (x.m->entries.size() != y.m->entries.size()) return false;
        for (std::size_t k = 0; k < x.m->slots.size(); k++) if (!deepEquals(x.m->slots[k], y.m->slots[k], seen, depth + 1)) return false;
        auto other = y.m->entries.begin();
        for (const auto& kv : x.m->entries) {
            if (kv.first != other->first || !deepEquals(kv.second, other->second, seen, depth + 1)) return false;
            ++other;
        }
        return true;
    }
};
static_assert(sizeof(Value) <= 16, "a Value is a tag and an 8-byte payload");
inline ValueMapCell::~ValueMapCell() { delete view; }

// As plain functions, these two win over the template below when the left operand is text.
inline Value operator+(const char* lhs, const Value& rhs) { return Value(std::string(lhs) + rhs.toString()); }
inline Value operator+(const std::string& lhs, const Value& rhs) { return Value(lhs + rhs.toString()); }
// Lists the left operand types that the templates accept. Value is left out, so two values use the
// member operators without ambiguity.
template <typename T> struct ValueOperand {
    static const bool value = std::is_same<T, int>::value || std::is_same<T, long long>::value || std::is_same<T, double>::value || std::is_same<T, bool>::value || std::is_same<T, std::nullptr_t>::value || std::is_same<T, const char*>::value || std::is_same<T, char*>::value || std::is_same<T, std::string>::value;
};
template <> struct ValueOperand<long> { static const bool value = true; };
template <> struct ValueOperand<unsigned> { static const bool value = true; };
template <> struct ValueOperand<unsigned long> { static const bool value = true; };
template <> struct ValueOperand<unsigned long long> { static const bool value = true; };
// T is deduced without conversions, and enable_if removes the template for unlisted types. 2 +
// Value(3) becomes Value(2) + Value(3), which is 5.
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator+(T lhs, const Value& rhs) { return Value(lhs) + rhs; }
// The wrapped operand stays on the left, so 10 - Value(4) is 6.
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator-(T lhs, const Value& rhs) { return Value(lhs) - rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator*(T lhs, const Value& rhs) { return Value(lhs) * rhs; }
// Follows the member rule, so 1 / Value(4) is 0.25.
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator/(T lhs, const Value& rhs) { return Value(lhs) / rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator%(T lhs, const Value& rhs) { return Value(lhs) % rhs; }
// The number rules carry over: 1 == Value(1.0) is true.
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator==(T lhs, const Value& rhs) { return Value(lhs) == rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator!=(T lhs, const Value& rhs) { return Value(lhs) != rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator<(T lhs, const Value& rhs) { return Value(lhs) < rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator>(T lhs, const Value& rhs) { return Value(lhs) > rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator<=(T lhs, const Value& rhs) { return Value(lhs) <= rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator>=(T lhs, const Value& rhs) { return Value(lhs) >= rhs; }

