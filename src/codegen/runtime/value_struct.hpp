struct Value {
    std::string typeName = "null";
    long long intVal = 0;
    double floatVal = 0.0;
    std::string stringVal;
    bool boolVal = false;
    std::vector<Value> arrayVal;
    std::map<std::string, Value> mapVal;
    void* handleVal = nullptr;
    Value() : typeName("null") {}
    Value(std::nullptr_t) : typeName("null") {}
    Value(std::ostream&) : typeName("null") {}
    Value(int v) : typeName("int"), intVal(v) {}
    Value(long long v) : typeName("int"), intVal(v) {}
    Value(long v) : typeName("int"), intVal(v) {}
    Value(unsigned v) : typeName("int"), intVal(v) {}
    Value(unsigned long v) : typeName("int"), intVal((long long)v) {}
    Value(unsigned long long v) : typeName(v > 9223372036854775807ull ? "double" : "int"), intVal(v > 9223372036854775807ull ? 0 : (long long)v), floatVal(v > 9223372036854775807ull ? (double)v : 0.0) {}
    Value(double v) : typeName("double"), floatVal(v) {}
    Value(const std::string& v) : typeName("string"), stringVal(v) {}
    Value(const char* v) : typeName("string"), stringVal(v) {}
    Value(bool v) : typeName("bool"), boolVal(v) {}
    Value(const std::vector<Value>& v) : typeName("array"), arrayVal(v) {}
    Value(const std::map<std::string, Value>& v) : typeName("map"), mapVal(v) {}
    Value(const std::string& type, const std::string& v) : typeName(type), stringVal(v) {}
    static Value makeObject(const std::string& type) { Value v; v.typeName = type; return v; }
    static Value makeHandle(void* h) { Value v; v.typeName = "handle"; v.handleVal = h; return v; }
    static Value makeFunction(const std::string& name) { Value v; v.typeName = "function"; v.stringVal = name; return v; }
    static Value makeArray(const std::string& type, const std::vector<Value>& v) { Value r; r.typeName = type; r.arrayVal = v; return r; }
    bool is(const std::string& type) const { return typeName == type; }
    bool isNull() const { return typeName == "null"; }
    bool isInt() const { return typeName == "int"; }
    bool isFloat() const { return typeName == "double"; }
    bool isString() const { return typeName == "string"; }
    bool isBool() const { return typeName == "bool"; }
    bool isArray() const { return typeName == "array"; }
    bool isContainer() const { return typeName == "container" || typeName == "array"; }
    bool isMap() const { return typeName == "map"; }
    bool isHandle() const { return typeName == "handle"; }
    bool isColor() const { return typeName == "color"; }
    bool isFunction() const { return typeName == "function"; }
    bool isObject() const { return typeName != "null" && typeName != "int" && typeName != "double" && typeName != "string" && typeName != "bool" && typeName != "array" && typeName != "container" && typeName != "map" && typeName != "handle" && typeName != "color" && typeName != "function"; }
    int asInt() const { return isFloat() ? (int)floatVal : (int)intVal; }
    long long asLong() const { return isFloat() ? wholeOf(floatVal) : intVal; }
    // A double becomes an int toward zero; one that is infinite, NaN or outside the 64-bit
    // range has no int, which is an error rather than an arbitrary number.
    static long long wholeOf(double v) {
        if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) throw std::out_of_range("the double " + Value(v).toString() + " does not fit in an int");
        return (long long)v;
    }
    double asFloat() const { return isInt() ? (double)intVal : floatVal; }
    std::string asString() const { return isString() ? stringVal : toString(); }
    bool asBool() const { return isInt() ? intVal != 0 : (isFloat() ? floatVal != 0.0 : boolVal); }
    std::vector<Value> asArray() const { return arrayVal; }
    void* asHandle() const { return handleVal; }
    Value& operator[](const std::string& key) {
        if (typeName == "handle" && handleVal) {
            if (key == "text") {
                int len = GetWindowTextLengthA((HWND)handleVal);
                std::string text(len, '\0');
                text.resize(GetWindowTextA((HWND)handleVal, &text[0], len + 1));
                Value& slot = mapVal["text"];
                slot = Value(text);
                return slot;
            }
        }
        if (typeName == "null") typeName = "map";
        if (typeName != "map" && typeName != "handle" && !isObject()) throw std::runtime_error("no member '" + key + "' for " + typeName);
        return mapVal[key];
    }
    const Value& operator[](const std::string& key) const { return mapVal.at(key); }
    Value& operator[](size_t index) {
        if (isString()) return charSlot(index);
        if (index >= arrayVal.size()) throw std::out_of_range("index " + std::to_string(index) + " out of range for " + std::to_string(arrayVal.size()) + " elements");
        return arrayVal[index];
    }
    template <typename T, typename std::enable_if<std::is_same<T, Value>::value, int>::type = 0>
    Value& operator[](const T& index) {
        if (index.isString()) return (*this)[index.stringVal];
        if (!index.isInt() && !index.isFloat()) throw std::out_of_range("cannot index by a " + index.typeName);
        long long i = (long long)index;
        if (i < 0) throw std::out_of_range("index " + std::to_string(i) + " out of range");
        return (*this)[(size_t)i];
    }
    // The one-character string at byte index of s.
    static std::string charAt(const std::string& s, long long index) {
        if (index < 0 || (unsigned long long)index >= s.size()) throw std::out_of_range("index " + std::to_string(index) + " out of range for string of length " + std::to_string(s.size()));
        return std::string(1, s[(size_t)index]);
    }
    // A string's character read through a subscript lives in a slot of a ring that is reused
    // only after many later reads, so several reads in one expression stay intact.
    Value& charSlot(size_t index) const {
        static thread_local Value slots[256];
        static thread_local unsigned next = 0;
        Value& slot = slots[next++ % 256];
        slot = Value(charAt(stringVal, (long long)index));
        return slot;
    }
    // The elements a for-each visits: an array's elements, a map's keys in ascending order.
    std::vector<Value>& loopElements() {
        if (isMap()) {
            arrayVal.clear();
            for (const auto& kv : mapVal) arrayVal.push_back(Value(kv.first));
        }
        return arrayVal;
    }
    // Integer division and remainder that never trap: a zero divisor gives 0, and dividing the
    // smallest integer by -1 wraps instead of overflowing.
    static long long intDiv(long long a, long long b) { return b == 0 ? 0 : (b == -1 ? (long long)(0ull - (unsigned long long)a) : a / b); }
    static long long intMod(long long a, long long b) { return b == 0 || b == -1 ? 0 : a % b; }
    static double floatDiv(double a, double b) { return b == 0 ? 0.0 : a / b; }
    // Raised by a method call on a value whose class has no such method.
    [[noreturn]] static Value noMethod(const std::string& method, const Value& receiver) { throw std::runtime_error("no method '" + method + "' for " + receiver.typeName); }
    bool has(const std::string& key) const { return mapVal.find(key) != mapVal.end(); }
    std::string toString() const {
        std::ostringstream oss;
        if (typeName == "null") return "null";
        if (typeName == "int") return std::to_string(intVal);
        if (typeName == "double") return std::to_string(floatVal);
        if (typeName == "string" || typeName == "color") return stringVal;
        if (typeName == "bool") return boolVal ? "true" : "false";
        if (typeName == "array" || typeName == "container") {
            oss << "[";
            for (size_t i = 0; i < arrayVal.size(); i++) { if (i) oss << ", "; oss << arrayVal[i].toString(); }
            oss << "]";
            return oss.str();
        }
        if (typeName == "map" || isObject()) {
            oss << "{";
            bool first = true;
            for (const auto& kv : mapVal) { if (!first) oss << ", "; oss << kv.first << ": " << kv.second.toString(); first = false; }
            oss << "}";
            return oss.str();
        }
        if (typeName == "handle") return "[handle]";
        if (typeName == "function") return "[function:" + stringVal + "]";
        return "[" + typeName + "]";
    }
    const char* c_str() const { static thread_local std::string _buf; _buf = toString(); return _buf.c_str(); }
    Value operator+(const Value& other) const {
        if (isString() && other.isString()) return Value(stringVal + other.stringVal);
        if (isString()) return Value(stringVal + other.toString());
        if (other.isString()) return Value(toString() + other.stringVal);
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)intVal + (unsigned long long)other.intVal));
        double a = isInt() ? (double)intVal : (isFloat() ? floatVal : 0.0);
        double b = other.isInt() ? (double)other.intVal : (other.isFloat() ? other.floatVal : 0.0);
        if ((isInt() || isFloat()) && (other.isInt() || other.isFloat()))
            return Value(a + b);
        return Value(toString() + other.toString());
    }
    bool operator==(const Value& other) const {
        if (isInt() && other.isFloat()) return (double)intVal == other.floatVal;
        if (isFloat() && other.isInt()) return floatVal == (double)other.intVal;
        if (typeName != other.typeName) return false;
        if (isNull()) return true;
        if (isInt()) return intVal == other.intVal;
        if (isFloat()) return floatVal == other.floatVal;
        if (isString() || isColor()) return stringVal == other.stringVal;
        if (isBool()) return boolVal == other.boolVal;
        if (isContainer() || isMap() || isObject()) return arrayVal == other.arrayVal && mapVal == other.mapVal;
        return false;
    }
    bool operator!=(const Value& other) const { return !(*this == other); }
    bool operator<(const Value& other) const {
        if (isInt() && other.isInt()) return intVal < other.intVal;
        if (isFloat() && other.isFloat()) return floatVal < other.floatVal;
        if (isInt() && other.isFloat()) return (double)intVal < other.floatVal;
        if (isFloat() && other.isInt()) return floatVal < (double)other.intVal;
        if (isString() && other.isString()) return stringVal < other.stringVal;
        return false;
    }
    bool operator>(const Value& other) const { return other < *this; }
    bool operator<=(const Value& other) const { return !(other < *this); }
    bool operator>=(const Value& other) const { return !(*this < other); }
    Value operator-(const Value& other) const {
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)intVal - (unsigned long long)other.intVal));
        double a = isInt() ? (double)intVal : (isFloat() ? floatVal : 0.0);
        double b = other.isInt() ? (double)other.intVal : (other.isFloat() ? other.floatVal : 0.0);
        return Value(a - b);
    }
    Value operator*(const Value& other) const {
        if (isInt() && other.isInt()) return Value((long long)((unsigned long long)intVal * (unsigned long long)other.intVal));
        double a = isInt() ? (double)intVal : (isFloat() ? floatVal : 0.0);
        double b = other.isInt() ? (double)other.intVal : (other.isFloat() ? other.floatVal : 0.0);
        return Value(a * b);
    }
    Value operator/(const Value& other) const {
        double a = isInt() ? (double)intVal : (isFloat() ? floatVal : 0.0);
        double b = other.isInt() ? (double)other.intVal : (other.isFloat() ? other.floatVal : 1.0);
        if (b == 0) return Value(0.0);
        return Value(a / b);
    }
    Value operator%(const Value& other) const {
        long long a = isInt() ? intVal : (long long)(isFloat() ? floatVal : 0);
        long long b = other.isInt() ? other.intVal : (long long)(other.isFloat() ? other.floatVal : 1);
        return Value(intMod(a, b));
    }
    Value operator-() const {
        if (isInt()) return Value((long long)(0ull - (unsigned long long)intVal));
        if (isFloat()) return Value(-floatVal);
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
        catch (const std::string& s) { return Value(s); }
        catch (const char* s) { return Value(s ? s : ""); }
        catch (const std::exception& e) { return Value(e.what()); }
        catch (int v) { return Value(v); }
        catch (long long v) { return Value(v); }
        catch (double v) { return Value(v); }
        catch (bool v) { return Value(v); }
        catch (...) { return Value("unknown exception"); }
    }
};

inline Value operator+(const char* lhs, const Value& rhs) { return Value(std::string(lhs) + rhs.toString()); }
inline Value operator+(const std::string& lhs, const Value& rhs) { return Value(lhs + rhs.toString()); }
template <typename T> struct ValueOperand {
    static const bool value = std::is_same<T, int>::value || std::is_same<T, long long>::value || std::is_same<T, double>::value || std::is_same<T, bool>::value || std::is_same<T, std::nullptr_t>::value || std::is_same<T, const char*>::value || std::is_same<T, char*>::value || std::is_same<T, std::string>::value;
};
template <> struct ValueOperand<long> { static const bool value = true; };
template <> struct ValueOperand<unsigned> { static const bool value = true; };
template <> struct ValueOperand<unsigned long> { static const bool value = true; };
template <> struct ValueOperand<unsigned long long> { static const bool value = true; };
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator+(T lhs, const Value& rhs) { return Value(lhs) + rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator-(T lhs, const Value& rhs) { return Value(lhs) - rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator*(T lhs, const Value& rhs) { return Value(lhs) * rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator/(T lhs, const Value& rhs) { return Value(lhs) / rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline Value operator%(T lhs, const Value& rhs) { return Value(lhs) % rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator==(T lhs, const Value& rhs) { return Value(lhs) == rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator!=(T lhs, const Value& rhs) { return Value(lhs) != rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator<(T lhs, const Value& rhs) { return Value(lhs) < rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator>(T lhs, const Value& rhs) { return Value(lhs) > rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator<=(T lhs, const Value& rhs) { return Value(lhs) <= rhs; }
template <typename T, typename std::enable_if<ValueOperand<T>::value, int>::type = 0> inline bool operator>=(T lhs, const Value& rhs) { return Value(lhs) >= rhs; }

