/* A Windows program that runs the Linux tool it is named after
 * (pdftotext.exe runs /usr/bin/pdftotext), for the Windows tests under Wine.
 * Wine starts a Linux program from a Windows one, but does not hand it the
 * pipes the caller reads: the tool's output goes through two files, copied
 * to this program's own output and error once the tool has ended, and its
 * exit code, left in a third file, becomes this program's (Wine does not
 * tell when a Linux program it started has ended). The arguments, the Windows paths among
 * them and the current folder are turned into Linux ones by unix_tool.sh,
 * found beside this program. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* Appends one argument to the command line, quoted as CommandLineToArgvW
 * reads it back. */
static void append_quoted(wchar_t *line, size_t size, const wchar_t *arg)
{
    size_t n = wcslen(line);
    if (n + 2 >= size)
        return;
    if (n > 0)
        line[n++] = L' ';
    line[n++] = L'"';
    for (const wchar_t *c = arg;; ++c) {
        size_t backslashes = 0;
        while (*c == L'\\') {
            ++backslashes;
            ++c;
        }
        size_t repeat = *c == L'\0' ? backslashes * 2 : *c == L'"' ? backslashes * 2 + 1 : backslashes;
        for (size_t i = 0; i < repeat && n + 3 < size; ++i)
            line[n++] = L'\\';
        if (*c == L'\0' || n + 3 >= size)
            break;
        line[n++] = *c;
    }
    line[n++] = L'"';
    line[n] = L'\0';
}

/* Copies a file to a handle of this process (its output or error). */
static void copy_to(const wchar_t *path, DWORD which)
{
    FILE *in = _wfopen(path, L"rb");
    if (!in)
        return;
    HANDLE out = GetStdHandle(which);
    char buffer[65536];
    size_t got;
    DWORD written;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        WriteFile(out, buffer, (DWORD)got, &written, NULL);
    fclose(in);
}

int main(void)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t self[MAX_PATH], folder[MAX_PATH], tool[MAX_PATH], script[MAX_PATH], cwd[MAX_PATH];
    wchar_t temp[MAX_PATH], out[MAX_PATH], err[MAX_PATH], status[MAX_PATH + 8];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wcscpy(folder, self);
    wchar_t *slash = wcsrchr(folder, L'\\');
    if (!argv || !slash)
        return 127;
    *slash = L'\0';
    wcscpy(tool, slash + 1);
    wchar_t *dot = wcsrchr(tool, L'.');
    if (dot)
        *dot = L'\0';
    swprintf(script, MAX_PATH, L"%ls\\unix_tool.sh", folder);
    GetCurrentDirectoryW(MAX_PATH, cwd);
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"out", 0, out);
    GetTempFileNameW(temp, L"err", 0, err);
    swprintf(status, MAX_PATH + 8, L"%ls.code", out);

    static wchar_t line[32768];
    line[0] = L'\0';
    const wchar_t *fixed[] = {script, out, err, status, cwd, tool};
    for (int i = 0; i < 6; ++i)
        append_quoted(line, sizeof line / sizeof line[0], fixed[i]);
    for (int i = 1; i < argc; ++i)
        append_quoted(line, sizeof line / sizeof line[0], argv[i]);

    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    int code = 127;
    if (CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        /* The tool's exit code, once it is there (ten minutes at most). */
        FILE *file = NULL;
        for (int waited = 0; waited < 600000 && !(file = _wfopen(status, L"rb")); waited += 20)
            Sleep(20);
        if (file) {
            if (fscanf(file, "%d", &code) != 1)
                code = 127;
            fclose(file);
        } else {
            fwprintf(stderr, L"%ls did not end within ten minutes\n", tool);
        }
    } else {
        fwprintf(stderr, L"cannot start %ls: error %lu\n", script, GetLastError());
    }
    copy_to(out, STD_OUTPUT_HANDLE);
    copy_to(err, STD_ERROR_HANDLE);
    DeleteFileW(out);
    DeleteFileW(err);
    DeleteFileW(status);
    return code;
}
