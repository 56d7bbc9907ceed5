// One window run, timed from the click on "E&strai testi" until the button
// reads "&Esci" again: starts versaro.exe in the folder, ticks the subfolder
// option, runs, and closes the window.
//   versaro-bench-window VERSARO.EXE FOLDER
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/ui/versaro_window.h"

namespace {

// A long run must not be cut short.
const DWORD kRunTimeoutMs = 60 * 60 * 1000;

std::wstring Widen(const char* s)
{
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
    w.resize(static_cast<size_t>(n) - 1);
    return w;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: versaro-bench-window VERSARO.EXE FOLDER\n");
        return 2;
    }
    LARGE_INTEGER launch, shown, start, end, closed;
    QueryPerformanceCounter(&launch);
    CVersaroWindow app;
    if (!app.Start(Widen(argv[1]), Widen(argv[2]))) {
        std::fprintf(stderr, "no window \"Versaro 2.0\" from %s\n", argv[1]);
        return 1;
    }
    app.Click(ids::kSubfolders);
    remote::WaitFor([&] { return remote::IsChecked(app.Item(ids::kSubfolders)); });
    QueryPerformanceCounter(&shown);

    QueryPerformanceCounter(&start);
    app.Click(ids::kExtract);
    // Examined entries tell the finished run from the idle window before it.
    const bool bFinished = remote::WaitFor(
        [&] {
            return (!app.IsRunning() && app.Text(ids::kExamined) != L"0") || !app.OpenBoxes().empty();
        },
        kRunTimeoutMs);
    QueryPerformanceCounter(&end);
    const std::wstring boxes = app.OpenBoxes();
    if (!bFinished || !boxes.empty()) {
        std::fprintf(stderr, "the run did not end cleanly: %ls\n", boxes.c_str());
        return 1;
    }
    const std::wstring examined = app.Text(ids::kExamined);
    const std::wstring found = app.Text(ids::kFound);
    app.Click(IDCANCEL);
    if (!app.WaitEnded()) {
        std::fprintf(stderr, "the window did not close: %ls\n", app.OpenBoxes().c_str());
        return 1;
    }
    QueryPerformanceCounter(&closed);
    std::printf("window start %.3f s, close %.3f s; window run: %ls entries examined, %ls texts, %.3f s\n",
                Seconds(launch, shown), Seconds(end, closed), examined.c_str(), found.c_str(), Seconds(start, end));
    return 0;
}
