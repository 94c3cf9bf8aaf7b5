/* Stand-in for MinGW-w64 g++ in the Windows cases. It writes the command line it was started
 * with, exactly as received, to "<own path>.cmdline", creates the file named after "-o" so that
 * the output can be checked, and exits with the number found in "<own path>.exit" (0 when that
 * file does not exist). */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16) return 90;

    char recordPath[MAX_PATH];
    snprintf(recordPath, sizeof recordPath, "%s.cmdline", self);
    FILE* record = fopen(recordPath, "wb");
    if (record == NULL) return 91;
    fputs(GetCommandLineA(), record);
    fputs("\n", record);
    fclose(record);

    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "-o") == 0) {
            FILE* out = fopen(argv[i + 1], "wb");
            if (out != NULL) fclose(out);
        }
    }

    int code = 0;
    char exitPath[MAX_PATH];
    snprintf(exitPath, sizeof exitPath, "%s.exit", self);
    FILE* exitFile = fopen(exitPath, "r");
    if (exitFile != NULL) {
        if (fscanf(exitFile, "%d", &code) != 1) code = 92;
        fclose(exitFile);
    }
    return code;
}
