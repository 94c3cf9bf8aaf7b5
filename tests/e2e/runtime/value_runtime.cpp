// The runtime Value of generated programs, used the way generated code uses it. The suite's
// runner has the compiler write "import.hpp" in debug mode (so the debug macros are there too)
// and compiles this file against it with the Windows cross compiler; each printed line is
// compared with the "expect:" comment beside the code that prints it.
#include "import.hpp"

static void show(const Value& v) {
    std::cout << v.typeName() << " " << v.toString() << std::endl;
}

static void nullValues() {
    Value v = nullptr;
    show(v); // expect: null null
    Value x = 5;
    x = nullptr;
    show(x); // expect: null null
}

static void accessorsConvert() {
    std::cout << Value(5).asFloat() << " " << Value(2.75).asInt() << std::endl; // expect: 5 2
    std::cout << (int)(double)(Value(3)) << std::endl;                          // expect: 3
    std::cout << Value(5).asString() << "|" << Value(true).asString()
              << std::endl; // expect: 5|true
    std::cout << Value(0).asBool() << Value(2).asBool() << Value(0.5).asBool()
              << Value(0.0).asBool() << std::endl; // expect: 0110
    std::cout << (long long)(Value(3.9)) << " " << (long long)(Value(-7))
              << std::endl; // expect: 3 -7
}

static void mixedOperands() {
    Value x = 2;
    long long n = 2;
    Value s = std::string("a");
    show((1 + x));   // expect: int 3
    show((0 + x));   // expect: int 2
    show((2 * x));   // expect: int 4
    show((7 - x));   // expect: int 5
    show((2.5 - x)); // expect: double 0.500000
    show((9 / x));   // expect: double 4.500000
    show((7 % x));   // expect: int 1
    std::cout << (0 < x) << (3 <= x) << (n == x) << (n != x) << (2.0 == x) << (true == x)
              << std::endl; // expect: 101010
    std::cout << (std::string("a") == s) << ("b" > s) << (nullptr == Value())
              << std::endl; // expect: 111
    show(("n=" + x));       // expect: string n=2
}

static void subscripts() {
    Value xs = std::vector<Value>{Value(10), Value(20), Value(30)};
    Value i = 1;
    Value j = 2.0;
    show(xs[i]); // expect: int 20
    show(xs[j]); // expect: int 30
    xs[i] = std::string("b");
    show(xs); // expect: array [10, b, 30]
    Value m = nullptr;
    m["k"] = 1;
    Value key = std::string("k");
    show(m[key]); // expect: int 1
    show(m);      // expect: map {k: 1}
    const char* errors[] = {"past the end", "negative", "bool index"};
    for (int t = 0; t < 3; ++t) {
        try {
            if (t == 0) show(xs[3]);
            if (t == 1) show(xs[Value(-1)]);
            if (t == 2) show(xs[Value(true)]);
            std::cout << "no error for " << errors[t] << std::endl;
        } catch (...) {
            Value e = Value::fromCaught();
            show(e);
        }
    }
    // expect: string index 3 out of range for 3 elements
    // expect: string negative index -1
    // expect: string cannot index by a bool
}

static void caughtValues() {
    for (int t = 0; t < 5; ++t) {
        try {
            if (t == 0) throw std::string("boom");
            if (t == 1) {
                Value v = std::vector<Value>{Value(1)};
                throw v;
            }
            if (t == 2) throw std::runtime_error("expect condition failed");
            if (t == 3) throw 5;
            throw 2.5;
        } catch (...) {
            Value e = Value::fromCaught();
            show(e);
        }
    }
    // expect: string boom
    // expect: array [1]
    // expect: string expect condition failed
    // expect: int 5
    // expect: double 2.500000
}

static void windowText() {
    HWND h = CreateWindowExA(0, "STATIC", "hello", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL,
                             GetModuleHandleA(NULL), NULL);
    Value ctl = Value::makeHandle(h);
    show(ctl["text"]); // expect: string hello
    show(ctl["text"]); // expect: string hello
    show(ctl);         // expect: handle [handle]
    SetWindowTextA(h, "");
    std::cout << "[" << ctl["text"].toString() << "]" << std::endl; // expect: []
    DestroyWindow(h);
}

static void numericComparison() {
    std::cout << (Value(1) < Value(1.5)) << (Value(1.5) < Value(2)) << (Value(2) < Value(1.5))
              << (Value(1) == Value(1.0)) << (Value(1.0) != Value(1)) << (Value(2) >= Value(2.0))
              << std::endl; // expect: 110101
    Value k = 0;
    int passes = 0;
    while ((k < 4)) {
        k = (k + 1);
        ++passes;
    }
    std::cout << passes << std::endl; // expect: 4
}

static void structuralEquality() {
    Value a = std::vector<Value>{Value(1), Value("x")};
    Value b = std::vector<Value>{Value(1.0), Value("x")};
    Value c = std::vector<Value>{Value(1)};
    Value p = Value::makeObject("Point");
    p["x"] = 1;
    Value q = Value::makeObject("Point");
    q["x"] = 1;
    Value r = Value::makeObject("Other");
    r["x"] = 1;
    std::cout << (Value() == Value()) << (a == a) << (a == b) << (a == c) << (p == q) << (p == r)
              << (a != c) << (Value() == Value(0)) << std::endl; // expect: 11000010
}

static void printAsValue() {
    Value r =
        (std::cout << Value(std::string("printed")).toString() << std::endl); // expect: printed
    show(r);                                                                  // expect: null null
    Value t = ((bool)(Value(true)) ? (Value)(std::cout << Value(1).toString() << std::endl)
                                   : (Value)(2)); // expect: 1
    show(t);                                      // expect: null null
}

static void debugMacros() {
    Value count = 3;
    std::string note = "text";
    DBG_LOG("plain"); // expect: [DBG] value_runtime.cpp: plain
    DBG_LOG(note);    // expect: [DBG] value_runtime.cpp: text
    DBG_VAR(count);   // expect: [DBG] value_runtime.cpp: count = 3
    std::fflush(stdout);
}

static void cStr() {
    const char* p = Value(std::vector<Value>{Value(1), Value(true)}).c_str();
    std::cout << p << std::endl; // expect: [1, true]
}

int main() {
    nullValues();
    accessorsConvert();
    mixedOperands();
    subscripts();
    caughtValues();
    windowText();
    numericComparison();
    structuralEquality();
    printAsValue();
    std::cout.flush();
    debugMacros();
    cStr();
    return 0;
}
