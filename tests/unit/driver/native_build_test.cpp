/*
 * Checks the decisions that lead up to running g++: where the executable goes, which compiler,
 * base directory and resource object are picked, and what the command line says. The search
 * functions take an ExistsTest, so made-up paths stand in for a disk and the order of the
 * candidates can be tested exactly. The chosen paths then go into BuildCommandInputs, from which
 * buildCompilerCommand makes one command. That command is read in two forms, as quoted text
 * through commandLineText and as separate unquoted words through commandArguments, and the two
 * have to agree in order.
 */
#include "driver/build_command.hpp"
#include "driver/native_build.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Kelvo6 {
namespace {

namespace fs = std::filesystem;

// An existence test over a fixed set of paths, so the search order can be checked without
// touching the file system.
ExistsTest existingPaths(std::set<std::string> paths) {
    // The set is captured by value because the returned function outlives the parameter. Paths are
    // compared as exact text, so "/a/../b" would not match "/b".
    return [paths](const fs::path& p) { return paths.count(p.string()) > 0; };
}

TEST(NativeBuild, ExecutableGoesBesideTheSource) {
    // Only the last extension is replaced, so my.app.kelvo becomes my.app.exe, and a name without
    // an extension gains ".exe".
    EXPECT_EQ(executablePathFor("/w/src/app.kelvo"), fs::path("/w/src/app.exe"));
    EXPECT_EQ(executablePathFor("/w/src/app"), fs::path("/w/src/app.exe"));
    EXPECT_EQ(executablePathFor("/w/src/my.app.kelvo"), fs::path("/w/src/my.app.exe"));
}

TEST(NativeBuild, CandidateDirectoriesInOrder) {
    const std::vector<fs::path> dirs = compilerCandidateDirs("/opt/k/bin", "/home/u/proj");
    // The first argument gives four places: the folder, its parent, and tools/bin under each. The
    // second gives just its tools/bin, not the folder itself, and comes last.
    const std::vector<fs::path> expected = {"/opt/k/bin", "/opt/k", "/opt/k/bin/tools/bin",
                                            "/opt/k/tools/bin", "/home/u/proj/tools/bin"};
    EXPECT_EQ(dirs, expected);
}

TEST(NativeBuild, FirstExistingCandidateWins) {
    const std::vector<fs::path> dirs = compilerCandidateDirs("/opt/k/bin", "/home/u/proj");
    // The order comes from dirs and not from the set of existing files: /opt/k/bin is first in the
    // list and /opt/k/tools/bin fourth, so the former wins though it is named second here.
    EXPECT_EQ(
        findCompilerIn(dirs, existingPaths({"/opt/k/tools/bin/g++.exe", "/opt/k/bin/g++.exe"})),
        fs::path("/opt/k/bin/g++.exe"));
    EXPECT_EQ(findCompilerIn(dirs, existingPaths({"/home/u/proj/tools/bin/g++.exe",
                                                  "/opt/k/tools/bin/g++.exe"})),
              fs::path("/opt/k/tools/bin/g++.exe"));
    EXPECT_EQ(findCompilerIn(dirs, existingPaths({"/home/u/proj/tools/bin/g++.exe"})),
              fs::path("/home/u/proj/tools/bin/g++.exe"));
    // Only the name "g++.exe" counts.
    EXPECT_FALSE(findCompilerIn(dirs, existingPaths({"/opt/k/bin/g++"})).has_value());
}

TEST(NativeBuild, ToolsInTheCompilerDirectoryMovesTheBase) {
    // The base stays as given unless the text of the compiler's directory contains "tools"; then
    // that directory becomes the base.
    EXPECT_EQ(chooseBaseDir("/opt/k", "/opt/k/g++.exe"), fs::path("/opt/k"));
    EXPECT_EQ(chooseBaseDir("/opt/k", "/opt/k/tools/bin/g++.exe"), fs::path("/opt/k/tools/bin"));
    // A plain, case-sensitive substring test on the whole directory text.
    EXPECT_EQ(chooseBaseDir("/opt/k", "/opt/mytoolsbox/g++.exe"), fs::path("/opt/mytoolsbox"));
    // The capital T does not match, so the base stays.
    EXPECT_EQ(chooseBaseDir("/opt/k", "/opt/Tools/bin/g++.exe"), fs::path("/opt/k"));
    // The file name itself is not part of the test.
    EXPECT_EQ(chooseBaseDir("/opt/k", "/opt/x/tools"), fs::path("/opt/k"));
}

TEST(NativeBuild, ResourceObjectPlacesInOrder) {
    const fs::path base = "/opt/k/tools/bin";
    const fs::path source = "/w/src";
    // The places are the base, the base's parent and the source folder, in that order. Each check
    // drops the previous winner from the set, so the next place has to be found.
    EXPECT_EQ(findResourceObject(base, source,
                                 existingPaths({"/w/src/resource.o", "/opt/k/tools/resource.o",
                                                "/opt/k/tools/bin/resource.o"})),
              fs::path("/opt/k/tools/bin/resource.o"));
    EXPECT_EQ(findResourceObject(base, source,
                                 existingPaths({"/w/src/resource.o", "/opt/k/tools/resource.o"})),
              fs::path("/opt/k/tools/resource.o"));
    EXPECT_EQ(findResourceObject(base, source, existingPaths({"/w/src/resource.o"})),
              fs::path("/w/src/resource.o"));
    EXPECT_FALSE(findResourceObject(base, source, existingPaths({})).has_value());
}

// The blank in "my src" makes missing quotes or a split word visible. Debug mode, the resource,
// the prelude and lld keep their defaults here, and tests that need them set them on the copy they
// get.
BuildCommandInputs sampleInputs() {
    BuildCommandInputs in;
    in.gppPath = "/opt/k/g++.exe";
    in.mainPath = "/w/my src/code_generation/main.cpp";
    in.exePath = "/w/my src/app.exe";
    in.baseDir = "/opt/k";
    return in;
}

// It starts with a blank because it is appended straight after the last quoted include path. The
// libraries stand behind the source and the resource object, since GNU ld takes from a static
// library only what earlier inputs still need. The stack size is in bytes, 268435456 being 256
// MiB.
const std::string LINK_TAIL =
    " -luser32 -lgdi32 -lkernel32 -lcomctl32 -lcomdlg32 -lshell32 -ladvapi32 -mwindows -Wl,--stack,268435456 -static";

TEST(NativeBuild, CommandLineWithoutDebugOrResource) {
    // The include folders are siblings of the base directory, so /opt/k gives /opt/include,
    // /opt/kslib and /opt/parameter. Only paths are quoted, with the -I standing outside the
    // quotes.
    EXPECT_EQ(commandLineText(buildCompilerCommand(sampleInputs())),
              "\"/opt/k/g++.exe\" -std=c++17 -Og -finput-charset=UTF-8"
              " \"/w/my src/code_generation/main.cpp\" -o \"/w/my src/app.exe\""
              " -I\"/opt/include\" -I\"/opt/kslib\" -I\"/opt/parameter\"" +
                  LINK_TAIL);
}

TEST(NativeBuild, CommandLineWithDebugAndResource) {
    BuildCommandInputs in = sampleInputs();
    in.debugMode = true;
    // The resource object is a further input, so it has to appear between the main file and -o.
    in.resourcePath = fs::path("/w/my src/resource.o");
    EXPECT_EQ(commandLineText(buildCompilerCommand(in)),
              "\"/opt/k/g++.exe\" -std=c++17 -Og -g -finput-charset=UTF-8"
              " \"/w/my src/code_generation/main.cpp\" \"/w/my src/resource.o\""
              " -o \"/w/my src/app.exe\""
              " -I\"/opt/include\" -I\"/opt/kslib\" -I\"/opt/parameter\"" +
                  LINK_TAIL);
}

TEST(NativeBuild, PreludeIsNamedBeforeTheMainFile) {
    BuildCommandInputs in = sampleInputs();
    // g++ reads an -include file as if it were included at the top of the main file, so the
    // prelude comes ahead of everything in main.cpp.
    in.preludePath = fs::path("/opt/include/kelvo6c-prelude.h");
    EXPECT_EQ(commandLineText(buildCompilerCommand(in)),
              "\"/opt/k/g++.exe\" -std=c++17 -Og -finput-charset=UTF-8"
              " -include \"/opt/include/kelvo6c-prelude.h\""
              " \"/w/my src/code_generation/main.cpp\" -o \"/w/my src/app.exe\""
              " -I\"/opt/include\" -I\"/opt/kslib\" -I\"/opt/parameter\"" +
                  LINK_TAIL);
    const std::vector<std::string> words = commandArguments(buildCompilerCommand(in));
    // An assertion that stops the test, because the lines below index up to 5. Words 0 to 3 are
    // the compiler, -std, -Og and -finput-charset; the option and its path then follow as two
    // words.
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(words[4], "-include");
    EXPECT_EQ(words[5], "/opt/include/kelvo6c-prelude.h");
}

TEST(NativeBuild, LldIsUsedWhenItStandsBesideTheCrossCompiler) {
    // The linker's name is the compiler's with the ending "g++" turned into "ld.lld" in the same
    // folder, so w64-g++.exe looks for w64-ld.lld.exe. Plain g++ is refused even though
    // /opt/k/ld.lld.exe exists, as it has no target prefix.
    const ExistsTest debianLld = existingPaths({"/usr/bin/x86_64-w64-mingw32-ld.lld",
                                                "/opt/k/ld.lld.exe", "/opt/w/w64-ld.lld.exe"});
    EXPECT_TRUE(lldLinkerBeside("/usr/bin/x86_64-w64-mingw32-g++", debianLld));
    EXPECT_TRUE(lldLinkerBeside("/opt/w/w64-g++.exe", debianLld));
    EXPECT_FALSE(lldLinkerBeside("/usr/local/bin/x86_64-w64-mingw32-g++", debianLld));
    EXPECT_FALSE(lldLinkerBeside("/opt/k/g++.exe", debianLld)); // plain g++: not beside
    EXPECT_FALSE(lldLinkerBeside("/usr/bin/x86_64-w64-mingw32-gcc", debianLld));

    BuildCommandInputs in = sampleInputs();
    in.useLld = true;
    // The linker choice comes after the whole link tail, so the rest of the line is the same with
    // and without lld.
    EXPECT_EQ(commandLineText(buildCompilerCommand(in)),
              "\"/opt/k/g++.exe\" -std=c++17 -Og -finput-charset=UTF-8"
              " \"/w/my src/code_generation/main.cpp\" -o \"/w/my src/app.exe\""
              " -I\"/opt/include\" -I\"/opt/kslib\" -I\"/opt/parameter\"" +
                  LINK_TAIL + " -fuse-ld=lld");
}

TEST(NativeBuild, ArgumentsAreTheWordsWithoutQuotes) {
    // Without a shell in between, quotes would become part of the file names. A path with a blank
    // therefore stays one bare word; -I is joined to its path, while -o is a word of its own.
    const std::vector<std::string> expected = {"/opt/k/g++.exe",
                                               "-std=c++17",
                                               "-Og",
                                               "-finput-charset=UTF-8",
                                               "/w/my src/code_generation/main.cpp",
                                               "-o",
                                               "/w/my src/app.exe",
                                               "-I/opt/include",
                                               "-I/opt/kslib",
                                               "-I/opt/parameter",
                                               "-luser32",
                                               "-lgdi32",
                                               "-lkernel32",
                                               "-lcomctl32",
                                               "-lcomdlg32",
                                               "-lshell32",
                                               "-ladvapi32",
                                               "-mwindows",
                                               "-Wl,--stack,268435456",
                                               "-static"};
    EXPECT_EQ(commandArguments(buildCompilerCommand(sampleInputs())), expected);
}

} // namespace
} // namespace Kelvo6
