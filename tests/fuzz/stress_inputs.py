#!/usr/bin/env python3
"""Writes large and deeply nested Kelvo sources that the fuzzers' short inputs never reach.

    stress_inputs.py <out-dir> [N]

N (default 100000) is the nesting depth or repeat count. Each source is written as
<out-dir>/<case>.kelvo. run_stress.sh compiles them and reports time, memory and outcome; a
crash, a sanitizer report, a hang or a run without an "Error: " line and exit code 1 is a fault
(none of these programs can reach the native build, which finds no g++ there).
"""
import os
import sys


def fn(body):
    return "f() {\n    " + body + "\n}\n"


def window(components):
    return "kelvo W {\n    title = \"t\";\n" + components + "}\n"


def cases(n):
    big = 20 * 1000 * 1000
    return {
        # Nesting: each must stop at the parser's depth limits.
        "parens": fn("x = " + "(" * n + "1" + ")" * n + ";"),
        "parens_open": fn("x = " + "(" * n),
        "brackets": fn("x = " + "[" * n + "1" + "]" * n + ";"),
        "brace_arrays": fn("x = " + "{" * n + "1" + "}" * n + ";"),
        "blocks": fn("{" * n + "}" * n),
        "blocks_open": fn("{" * n),
        "top_level_braces": "{" * n + "}" * n,
        "top_level_closers": "}" * n,
        "subscripts_nested": fn("x = a" + "[a" * n + "]" * n + ";"),
        "calls_nested": fn("x = " + "f(" * n + "1" + ")" * n + ";"),
        "ctor_nested": fn("x = " + "P{a = " * n + "1" + "}" * n + ";"),
        "is_nested": fn("x = " + "is(" * n + "a" + ", int)" * n + ";"),
        "ranges_nested": fn("x = " + "[1.." * n + "2" + "]" * n + ";"),
        "listcomp_nested": fn("x = " + "[y for y in " * n + "a" + "]" * n + ";"),
        "range_listcomp_mix": fn("x = " + "[y for y in [1.." * n + "2" + "]]" * n + ";"),
        "ternary_nested": fn("x = " + "a ? " * n + "1" + " : 2" * n + ";"),
        "unary_minus": fn("x = " + "- " * n + "x;"),
        "unary_minus_tight": fn("x = " + "-" * n + "x;"),
        "not_chain": fn("x = " + "!" * n + "x;"),
        "if_nested": fn("if (a) { " * n + "}" * n),
        "while_nested": fn("while (a) { " * n + "}" * n),
        "for_nested": fn("for (value i : a) { " * n + "}" * n),
        "for_clauses_nested": fn("for (;;) { " * n + "}" * n),
        "for_heads_open": fn("for (" * n),
        "break_nested": fn("while (a) { " * n + "break; " + "}" * n),
        "decrement_prefix": fn("x = " + "--" * n + "x;"),
        "update_targets_nested": fn("a[" * n + "i += 1" + "]" * n + " += 1;"),
        "try_nested": fn("try { " * n + "} catch (e) { }" * n),
        "defer_nested": fn("defer { " * n + "}" * n),
        "components_nested": window("    panel p {\n" * n + "}\n" * n),
        # Long flat chains: left-deep trees built without recursion.
        "dots": fn("x = a" + ".b" * n + ";"),
        "subscripts": fn("x = a" + "[0]" * n + ";"),
        "calls_chain": fn("x = f" + "()" * n + ";"),
        "plus_chain": fn("x = 1" + " + 1" * n + ";"),
        "mul_chain": fn("x = 1" + " * 2" * n + ";"),
        "and_chain": fn("x = a" + " && b" * n + ";"),
        "cmp_chain": fn("x = a" + " < b" * n + ";"),
        "assign_chain": fn("x" + " = x" * n + ";"),
        "compound_chain": fn("x" + " += x" * n + ";"),
        "or_chain": fn("x = a" + " || b && c" * n + ";"),
        "minus_minus_chain": fn("x = a" + "--a" * n + ";"),
        "postfix_mixed": fn("x = a" + ".b[0](1)" * n + ";"),
        "ternary_chain": fn("x = a" + " ? b : a" * n + ";"),
        "if_else_chain": fn("if (a) { }" + " else if (a) { }" * n),
        # Many items side by side.
        "array_long": fn("x = [" + "1," * n + "1];"),
        "args_long": fn("x = f(" + "1," * n + "1);"),
        "statements": fn("x = 1;\n" * n),
        "steps": fn("x++;\n" * n),
        "compound_statements": fn("a[i].b -= 2;\n" * n),
        "three_clause_fors": fn("for (int i = 0; i < 2; i++) { continue; }\n" * n),
        "when_cases": fn("when (x) { " + "is int -> x;\n" * n + "else -> x; }"),
        "functions": "".join("f%d() { return f%d(); }\n" % (i, (i + 1) % n) for i in range(n)),
        "classes": "".join("class C%d { value v; value m() { return C%d(); } }\n" % (i, (i + 1) % n)
                           for i in range(n)),
        "class_fields": "class C {\n" + "".join("    value v%d;\n" % i for i in range(n)) + "}\n",
        "script_functions": "kelvo W { button b { } }\nW.script {\n"
        + "".join("    value g%d() { return g%d(); }\n" % (i, (i + 1) % n) for i in range(n)) + "}\n",
        "script_handlers_one_control": "kelvo W { button b { } }\nW.script {\n"
        + "    on b.click { f(); }\n" * n + "}\n",
        "imports": "".join("import \"x%d\";\n" % i for i in range(n)),
        "window_components": window("".join("    text t%d { }\n" % i for i in range(n))),
        "window_properties": window("    title = \"x\";\n" * n),
        # Huge single tokens and odd bytes.
        "string_huge": fn("x = \"" + "a" * big + "\";"),
        "string_unterminated_huge": fn("x = \"" + "a" * big),
        "string_escapes_huge": fn("x = \"" + "\\n" * (big // 4) + "\";"),
        "comment_unterminated": "/*" + "a" * big,
        "line_comment_huge": "//" + "a" * big,
        "identifier_huge": fn("x = " + "a" * big + ";"),
        "integer_huge": fn("x = " + "1" * (big // 20) + ";"),
        "float_huge": fn("x = 0." + "1" * (big // 20) + ";"),
        "nul_bytes": "\0" * n,
        "high_bytes": "".join(chr(b) for b in range(128, 256)) * (n // 100),
    }


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    os.makedirs(out, exist_ok=True)
    for name, text in cases(n).items():
        with open(os.path.join(out, name + ".kelvo"), "w", encoding="latin-1") as f:
            f.write(text)


if __name__ == "__main__":
    main()
