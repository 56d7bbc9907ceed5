// A throw-away folder tree for file-system tests, built by small helpers and
// removed afterwards; the working directory is put back first.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/fs.h"

class TempTree {
public:
    TempTree()
    {
        namespace stdfs = std::filesystem;
        m_saved = stdfs::current_path();
        // A random name, made or refused at once by the system: test programs
        // run side by side, and a killed run leaves its folders behind.
        std::random_device random;
        std::error_code ec;
        for (int tries = 0; tries < 100; tries++) {
            char name[40];
            std::snprintf(name, sizeof name, "versaro-test-%u%u", random(), random());
            m_root = stdfs::temp_directory_path() / name;
            if (stdfs::create_directory(m_root, ec))
                return;
        }
        throw stdfs::filesystem_error("cannot make a test folder", m_root, ec);
    }
    ~TempTree()
    {
        std::filesystem::current_path(m_saved);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // The root as the program writes folders: with the platform's separator at the end.
    std::string Root() const { return m_root.string() + fs::kSep; }
    std::string Path(const std::string& rel) const { return (m_root / rel).string(); }
    // The root as a path, for names outside the narrow code (wide on Windows).
    const std::filesystem::path& Base() const { return m_root; }

    void Folder(const std::string& rel) { std::filesystem::create_directories(m_root / rel); }
    void File(const std::string& rel, const std::string& bytes)
    {
        std::filesystem::create_directories((m_root / rel).parent_path());
        std::ofstream(m_root / rel, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(m_root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(m_root / rel); }
    // Every entry of a folder, for checking that nothing is left behind.
    int CountEntries(const std::string& rel) const
    {
        auto it = std::filesystem::directory_iterator(m_root / rel);
        return static_cast<int>(std::distance(it, std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_saved;
};
