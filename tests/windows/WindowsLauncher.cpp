// Starts a Windows program as a user's console or command prompt would,
// for the checks that Wine's own way of starting it cannot make:
//
//   flacorine_launcher codepage PROGRAM [ARG...]
//       sets this console's code pages to 850, runs PROGRAM on it, and
//       fails (status 1, saying why) if they are not 850 once it has
//       ended: a program must leave the console as it found it, since
//       whatever runs there next gets its code pages. Otherwise PROGRAM's
//       status. The console gets back the code pages it had before.
//   flacorine_launcher nul PROGRAM [ARG...]
//       runs PROGRAM with its standard output on the null device, as
//       "PROGRAM > NUL" does in a command prompt, and gives its status.
//
// Standard input and error are passed on. Status 2, with the reason on
// standard error: PROGRAM could not be run so.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

constexpr int kCannotRun = 2;
constexpr UINT kCodePage = 850;

// argument as the C run-time's parser of a command line reads it back.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double before a quote, which gets one of its own.
        result.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        result.push_back(character);
        backslashes = 0;
    }
    result.append(2 * backslashes, L'\\');
    result.push_back(L'"');
    return result;
}

// A copy of a standard handle that a child inherits, or nullptr for none.
HANDLE inheritable(DWORD which)
{
    HANDLE const handle = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE
        || DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS)
               == 0) {
        return nullptr;
    }
    return copy;
}

// Runs the command line and waits for it: its exit status, or -1 when it
// could not be started. output, unless null, is its standard output.
long long run(std::wstring commandLine, HANDLE output)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE const input = output != nullptr ? inheritable(STD_INPUT_HANDLE) : nullptr;
    HANDLE const error = output != nullptr ? inheritable(STD_ERROR_HANDLE) : nullptr;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = error;
    }
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    for (HANDLE const handle : {input, error}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    if (started == 0) {
        return -1;
    }
    DWORD status = 0;
    const bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0
                       && GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended ? static_cast<long long>(status) : -1;
}

int cannot(const char* why)
{
    std::fprintf(stderr, "flacorine_launcher: %s (error %lu)\n", why, GetLastError());
    return kCannotRun;
}

int exitStatus(long long status)
{
    return static_cast<int>(static_cast<UINT>(status));
}

int withCodePages(const std::wstring& commandLine)
{
    const UINT input = GetConsoleCP();
    const UINT output = GetConsoleOutputCP();
    if (input == 0 || output == 0) {
        return cannot("no console to run the program in");
    }
    if (SetConsoleCP(kCodePage) == 0 || SetConsoleOutputCP(kCodePage) == 0
        || GetConsoleCP() != kCodePage || GetConsoleOutputCP() != kCodePage) {
        return cannot("the console's code pages cannot be set to 850");
    }
    const long long status = run(commandLine, nullptr);
    const UINT inputAfter = GetConsoleCP();
    const UINT outputAfter = GetConsoleOutputCP();
    SetConsoleCP(input);
    SetConsoleOutputCP(output);
    if (status < 0) {
        return cannot("the program could not be run");
    }
    if (inputAfter != kCodePage || outputAfter != kCodePage) {
        std::fprintf(stderr,
                     "flacorine_launcher: the program changed the console's code pages: "
                     "input %u and output %u after it, %u and %u before\n",
                     inputAfter, outputAfter, kCodePage, kCodePage);
        return 1;
    }
    return exitStatus(status);
}

int toNul(const std::wstring& commandLine)
{
    SECURITY_ATTRIBUTES inherited{};
    inherited.nLength = sizeof inherited;
    inherited.bInheritHandle = TRUE;
    HANDLE const nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherited, OPEN_EXISTING, 0, nullptr);
    if (nul == INVALID_HANDLE_VALUE) {
        return cannot("NUL cannot be opened");
    }
    const long long status = run(commandLine, nul);
    CloseHandle(nul);
    return status < 0 ? cannot("the program could not be run") : exitStatus(status);
}

} // namespace

int main()
{
    int count = 0;
    LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        std::fputs("usage: flacorine_launcher codepage|nul PROGRAM [ARG...]\n", stderr);
        return kCannotRun;
    }
    const std::wstring how = arguments[1];
    std::wstring commandLine = quoted(arguments[2]);
    for (int at = 3; at < count; ++at) {
        commandLine += L' ' + quoted(arguments[at]);
    }
    LocalFree(arguments);
    if (how == L"codepage") {
        return withCodePages(commandLine);
    }
    if (how == L"nul") {
        return toNul(commandLine);
    }
    std::fputs("usage: flacorine_launcher codepage|nul PROGRAM [ARG...]\n", stderr);
    return kCannotRun;
}
