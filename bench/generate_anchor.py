#!/usr/bin/env python3
"""Writes a C or Lua source of about SIZE bytes, for the anchors of the benchmarks: the same
functions as the "functions" shape of generate_source.py (a counting loop, a loop with
nested ifs, an array, a string built from a number, a call of the function before), written
in the other language, so that tcc and `luac -p` read work of the same kind and size.

Usage: generate_anchor.py LANG SIZE OUT
  LANG  c or lua
  SIZE  bytes, with an optional K or M suffix (1024 based): 100K, 50M
  OUT   the file to write

The same arguments always give the same text.
"""
import sys


def parse_size(text):
    scale = {"K": 1024, "M": 1024 * 1024}.get(text[-1:].upper(), 1)
    return int(text[:-1] if scale > 1 else text) * scale


C_HEAD = """#include <stdio.h>

static int items[4];

"""


def c_unit(i):
    callee = f"f{i - 1}(k + 1)" if i > 0 else "k"
    return f"""int f{i}(int k) {{
    int total = 0;
    int n = {i % 17 + 3};
    char label[32];
    items[0] = 1; items[1] = 2; items[2] = 3; items[3] = 4;
    for (int x = 1; x <= n; x = x + 1) {{
        total = total + x * k;
    }}
    while (n > 0) {{
        n = n - 1;
        if (n % 2 == 0) {{
            total = total + n;
        }} else if (total > 1000) {{
            total = total - 7;
        }} else {{
            items[0] = items[0] + 1;
        }}
    }}
    snprintf(label, sizeof label, "f{i}: %d", total);
    if (total > 100) {{
        if (k != 0) {{
            return {callee};
        }}
    }}
    return label[0];
}}

"""


def lua_unit(i):
    callee = f"f{i - 1}(k + 1)" if i > 0 else "k"
    return f"""function f{i}(k)
    local total = 0
    local n = {i % 17 + 3}
    local items = {{1, 2, "three", 4.5}}
    for x = 1, n do
        total = total + x * k
    end
    while n > 0 do
        n = n - 1
        if n % 2 == 0 then
            total = total + n
        elseif total > 1000 then
            total = total - 7
        else
            items[1] = items[1] + 1
        end
    end
    local label = "f{i}: " .. total
    if total > 100 then
        if k ~= 0 then
            return {callee}
        end
    end
    return label
end

"""


def generate(lang, size):
    head, unit, tail = {
        "c": (C_HEAD, c_unit, "int main(void) { return f0(1) == 0; }\n"),
        "lua": ("", lua_unit, "print(f0(1))\n"),
    }.get(lang, (None, None, None))
    if unit is None:
        raise SystemExit(f"unknown language {lang}")
    parts = [head]
    length = len(head)
    i = 0
    while length < size:
        text = unit(i)
        parts.append(text)
        length += len(text)
        i += 1
    parts.append(tail)
    return "".join(parts)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    lang, size, out = sys.argv[1], parse_size(sys.argv[2]), sys.argv[3]
    with open(out, "w", newline="\n") as f:
        f.write(generate(lang, size))


if __name__ == "__main__":
    main()
