/* A g++.exe for the package test that really compiles: Wine has no MinGW-w64 g++ of its own,
 * so this one writes its arguments, one per line, to "<own path>.request" and starts the Unix
 * script named in "<own path>.forward" (a Z:\ path), which runs the Linux cross compiler on
 * them and writes its exit code to "<own path>.done". Wine does not wait for a Unix process,
 * so this waits for that file (up to four minutes) and exits with the code in it. The command
 * line it was started with goes to "<own path>.cmdline", as the fake g++.exe records it. */
#include <stdio.h>
#include <windows.h>

static int readFirstLine(const char* path, char* line, int size) {
    FILE* file = fopen(path, "rb");
    if (file == NULL) return 0;
    int ok = fgets(line, size, file) != NULL;
    fclose(file);
    if (ok) line[strcspn(line, "\r\n")] = '\0';
    return ok;
}

int main(int argc, char** argv) {
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16) return 90;
    char path[MAX_PATH + 16];

    snprintf(path, sizeof path, "%s.cmdline", self);
    FILE* record = fopen(path, "wb");
    if (record == NULL) return 91;
    fprintf(record, "%s\n", GetCommandLineA());
    fclose(record);

    char script[MAX_PATH];
    snprintf(path, sizeof path, "%s.forward", self);
    if (!readFirstLine(path, script, sizeof script)) return 92;

    char request[MAX_PATH + 16];
    snprintf(request, sizeof request, "%s.request", self);
    FILE* out = fopen(request, "wb");
    if (out == NULL) return 93;
    for (int i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
    fclose(out);

    char done[MAX_PATH + 16];
    snprintf(done, sizeof done, "%s.done", self);
    DeleteFileA(done);

    char commandLine[3 * MAX_PATH];
    snprintf(commandLine, sizeof commandLine, "\"%s\" \"%s\"", script, request);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 94;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    for (int waited = 0; waited < 4 * 60 * 20; ++waited) {
        char line[32];
        int code = 0;
        if (readFirstLine(done, line, sizeof line) && sscanf(line, "%d", &code) == 1) return code;
        Sleep(50);
    }
    return 95;
}
