// The window tests' entry point: which program to drive comes from the
// environment variable VERSARO_EXE or else from the first argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::wstring g_exe;

// Wine shows the Linux file system as drive Z:, so a Linux path gets that drive.
std::wstring WindowsPath(const std::string& path)
{
    std::wstring result(path.begin(), path.end());
    if (!result.empty() && result[0] == L'/') {
        for (auto& ch : result)
            if (ch == L'/')
                ch = L'\\';
        result = L"Z:" + result;
    }
    return result;
}

}  // namespace

const std::wstring& VersaroExe() { return g_exe; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* fromEnvironment = std::getenv("VERSARO_EXE");
    if (fromEnvironment && *fromEnvironment)
        g_exe = WindowsPath(fromEnvironment);
    else if (argc > 1)
        g_exe = WindowsPath(argv[1]);
    else {
        std::fprintf(stderr, "usage: versaro_ui_tests VERSARO.EXE (or VERSARO_EXE set)\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
