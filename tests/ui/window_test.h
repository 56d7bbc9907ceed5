// What the window tests share: the program's path, a folder tree to start it
// in, and the songs and texts they put there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/songs.h"
#include "tests/temp_tree.h"
#include "tests/ui/versaro_window.h"

// The program under test, as a Windows path (set by the test program's main).
const std::wstring& VersaroExe();

class WindowTest : public ::testing::Test {
protected:
    // The tree's folder as the program shows it at start: no separator at the end.
    std::wstring Root() const { return tree.Base().wstring(); }
    std::filesystem::path PathOf(const std::wstring& rel) const { return tree.Base() / rel; }

    void Put(const std::wstring& rel, const std::string& bytes)
    {
        std::filesystem::create_directories(PathOf(rel).parent_path());
        std::ofstream(PathOf(rel), std::ios::binary) << bytes;
    }
    std::string Read(const std::wstring& rel) const
    {
        std::ifstream in(PathOf(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::wstring& rel) const { return std::filesystem::exists(PathOf(rel)); }
    // Every text file in the tree, so that a next run meets none of a run before.
    void RemoveTexts() const
    {
        std::vector<std::filesystem::path> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Base()))
            if (entry.path().extension() == L".txt")
                texts.push_back(entry.path());
        for (const auto& text : texts)
            std::filesystem::remove(text);
    }

    void StartInRoot()
    {
        ASSERT_TRUE(app.Start(VersaroExe(), Root()))
            << "no window \"Versaro 2.0\" from " << VersaroExe() << " in " << Root() << ": " << app.Why();
    }

    // Waits until a run has examined that many entries and is over, or until a
    // box opens; true in the first case. A box just answered may still be
    // closing, so wait for it to go before calling this.
    bool WaitRunEnd(const std::wstring& examined) const
    {
        remote::WaitFor([&] {
            return (app.Text(IDCANCEL) == captions::kExit && app.Text(ids::kExamined) == examined) ||
                   !app.OpenBoxes().empty();
        });
        return app.Text(IDCANCEL) == captions::kExit && app.Text(ids::kExamined) == examined && app.OpenBoxes().empty();
    }

    HWND WaitBox(const wchar_t* caption) const { return app.WaitBox(caption); }

    TempTree tree;
    // Declared after the tree, so the program is ended before its folder goes.
    CVersaroWindow app;
};

inline std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
