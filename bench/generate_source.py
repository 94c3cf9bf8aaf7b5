#!/usr/bin/env python3
"""Writes a Kelvo source of about SIZE bytes in one of several shapes, for the benchmarks.

Usage: generate_source.py SHAPE SIZE OUT
  SHAPE  functions   a script of functions with mixed statements that call one another
         components  a window with many controls of every kind
         handlers    a window of buttons, each with a click handler that names a few controls
         classes     many classes with fields, a constructor and methods, used by a script
         libcalls    a script that calls library functions (import "normal.kslib")
         mixed       all of the above in one program
  SIZE   bytes, with an optional K or M suffix (1024 based): 100K, 50M
  OUT    the file to write

The same arguments always give the same text.
"""
import sys


def parse_size(text):
    scale = {"K": 1024, "M": 1024 * 1024}.get(text[-1:].upper(), 1)
    return int(text[:-1] if scale > 1 else text) * scale


def function_unit(i):
    callee = f"f{i - 1}(k + 1)" if i > 0 else "k"
    return f"""    value f{i}(value k) {{
        value total = 0;
        int n = {i % 17 + 3};
        array items = {{1, 2, "three", 4.5}};
        for (value x : [1..n]) {{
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
        value label = "f{i}: " + total;
        if (total > 100) {{
            if (k != 0) {{
                return {callee};
            }}
        }}
        return label;
    }}
"""


CONTROL_KINDS = ["text", "button", "edit", "checkbox", "listbox", "combobox"]


def control_unit(i):
    kind = CONTROL_KINDS[i % len(CONTROL_KINDS)]
    body = f'        x = {10 + i % 40 * 5}; y = {10 + i % 90 * 6}; width = 120; height = 24;\n'
    if kind in ("listbox", "combobox"):
        body = f'        items = {{"one {i}", "two {i}", "three {i}"}};\n' + body
    else:
        body = f'        text = "Control {i}";\n' + body
    return f"    {kind} c{i} {{\n{body}    }}\n\n"


def handler_unit(i):
    return f"""    text shown{i} {{
        text = "Shown {i}";
        x = 10; y = {10 + i % 90 * 6}; width = 200; height = 24;
    }}

    button b{i} {{
        text = "Button {i}";
        x = 220; y = {10 + i % 90 * 6}; width = 100; height = 24;
        on click {{
            value clicks = {i};
            clicks = clicks + 1;
            shown{i}.text = "Clicked " + clicks;
            if (clicks > 10) {{
                alert("Many clicks on {i}");
            }}
        }}
    }}

"""


def class_unit(i):
    return f"""class Shape{i} {{
    int width;
    int height;
    string name;

    Shape{i}(w, h) {{
        width = w;
        height = h;
        name = "shape {i}";
    }}

    int area() {{
        return width * height;
    }}

    void grow(int by) {{
        width = width + by;
        height = height + by;
    }}

    string describe() {{
        return name + " of area " + area();
    }}
}}

"""


def class_user_unit(i):
    return f"""    value useShape{i}() {{
        Shape{i} s = Shape{i}({i % 9 + 1}, 3);
        s.grow(2);
        return s.describe();
    }}
"""


def libcall_unit(i):
    return f"""    value lib{i}(value input) {{
        value words = split(upper(trim(input)), " ");
        value joined = join(words, "-");
        value n = length(joined) + count(words);
        value r = sqrt(abs(n * {i % 13 + 1})) + floor(pow(2, 3));
        if (startsWith(joined, "A") == contains(words, "B{i}")) {{
            r = max(r, min(n, {i}));
        }}
        value parts = reverse(slice(words, 0, 2));
        return replace(joined, "-", "+") + " " + r + " " + first(parts);
    }}
"""


def window(name, units):
    return (f'kelvo {name} {{\n    title = "{name}";\n    width = 900;\n    height = 700;\n\n'
            + "".join(units) + "}\n\n")


def script(units, owner="app"):
    return f"{owner}.script {{\n" + "".join(units) + "}\n"


def grow(make, size, overhead=200):
    units, total, i = [], overhead, 0
    while total < size:
        unit = make(i)
        units.append(unit)
        total += len(unit)
        i += 1
    return units


def generate(shape, size):
    if shape == "functions":
        return "// Benchmark source: functions\n" + script(grow(function_unit, size))
    if shape == "components":
        return "// Benchmark source: components\n" + window("Controls", grow(control_unit, size))
    if shape == "handlers":
        return "// Benchmark source: handlers\n" + window("Buttons", grow(handler_unit, size))
    if shape == "classes":
        classes, users, total, i = [], [], 200, 0
        while total < size:
            classes.append(class_unit(i))
            users.append(class_user_unit(i))
            total += len(classes[-1]) + len(users[-1])
            i += 1
        return "// Benchmark source: classes\n" + "".join(classes) + script(users)
    if shape == "libcalls":
        return ('// Benchmark source: libcalls\nimport "normal.kslib";\n\n'
                + script(grow(libcall_unit, size)))
    if shape == "mixed":
        part = size // 5
        classes = grow(class_unit, part)
        users = [class_user_unit(i) for i in range(len(classes))]
        return ('// Benchmark source: mixed\nimport "normal.kslib";\n\n' + "".join(classes)
                + window("Mixed", grow(handler_unit, part) + grow(control_unit, part))
                + script(grow(function_unit, part) + grow(libcall_unit, part) + users))
    raise SystemExit(f"unknown shape {shape}")


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    text = generate(sys.argv[1], parse_size(sys.argv[2]))
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
