// Throughput of the front end and the code generator on sources of growing size. Each
// benchmark reports bytes per second, so a stage whose cost grows faster than the source
// shows up as a falling rate across the sizes.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "codegen/generator.hpp"
#include "lexer/lexer.hpp"
#include "library/replacement_table.hpp"
#include "parser/parser.hpp"

namespace {

// A window with `buttons` buttons and a script with `functions` functions that call one another.
std::string makeProgram(int buttons, int functions) {
    std::ostringstream src;
    src << "kelvo Bench {\n    title = \"Bench\";\n    width = 800;\n    height = 600;\n";
    for (int i = 0; i < buttons; ++i) {
        src << "    button b" << i << " {\n        text = \"Button " << i << "\";\n"
            << "        x = 10; y = " << (10 + i) << "; width = 80; height = 24;\n"
            << "        on click { f" << (i % functions) << "(" << i << "); }\n    }\n";
    }
    src << "}\n\nBench.script {\n";
    for (int i = 0; i < functions; ++i) {
        src << "    value f" << i << "(value k) {\n"
            << "        value total = 0;\n"
            << "        for (value x : [1..10]) { total = total + x * k; }\n"
            << "        if (total > 100) { print(\"big\"); } else { print(\"small\"); }\n";
        if (i > 0)
            src << "        return f" << (i - 1) << "(total);\n";
        else
            src << "        return total;\n";
        src << "    }\n";
    }
    src << "}\n";
    return src.str();
}

void BM_Lex(benchmark::State& state) {
    const std::string source = makeProgram(16, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Kelvo6::Lexer lexer(source);
        auto tokens = lexer.tokenize();
        benchmark::DoNotOptimize(&tokens.back());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.size());
}

void BM_Parse(benchmark::State& state) {
    const std::string source = makeProgram(16, static_cast<int>(state.range(0)));
    Kelvo6::Lexer lexer(source);
    const auto tokens = lexer.tokenize();
    for (auto _ : state) {
        Kelvo6::Parser parser(tokens);
        auto ast = parser.parse();
        benchmark::DoNotOptimize(ast.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.size());
}

// Generates both files of `source` once per iteration.
void runGenerate(benchmark::State& state, const std::string& source) {
    Kelvo6::Lexer lexer(source);
    const auto tokens = lexer.tokenize();
    Kelvo6::Parser parser(tokens);
    const auto ast = parser.parse();
    Kelvo6::ReplacementTable table;
    for (auto _ : state) {
        Kelvo6::TextBuffer mainOut, headerOut;
        int indent = 0;
        Kelvo6::CodeGenerator generator(table, mainOut, headerOut, indent);
        generator.generate(*ast, "main.cpp", "import.hpp", false, false);
        benchmark::DoNotOptimize(mainOut.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.size());
}

void BM_Generate(benchmark::State& state) {
    runGenerate(state, makeProgram(16, static_cast<int>(state.range(0))));
}

// Every handler declares a handle value for every control of the window, so the generated
// text, and with it this benchmark, grows with (handlers x controls).
void BM_GenerateWindow(benchmark::State& state) {
    runGenerate(state, makeProgram(static_cast<int>(state.range(0)), 16));
}

} // namespace

BENCHMARK(BM_Lex)->RangeMultiplier(8)->Range(8, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->RangeMultiplier(8)->Range(8, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->RangeMultiplier(8)->Range(8, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWindow)->RangeMultiplier(4)->Range(8, 512)->Unit(benchmark::kMillisecond);
