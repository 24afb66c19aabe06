/*
 * Gives a test a scratch folder and helpers to read, write and list files in it. A TempDir creates
 * the folder when constructed and deletes it with its contents when destroyed, so paths built from
 * it are useful only while it lives. The helpers report no errors of their own for files that
 * cannot be opened.
 */
#pragma once
// A fresh folder per test below the system's temporary folder, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rt::testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvani-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = ::mkdtemp(buffer.data())) m_path = made;
    }
    ~TempDir() {
        std::error_code ec;
        // The path is empty if mkdtemp failed. The error code overload keeps the destructor from
        // throwing on a failed removal.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every file in `folder` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    }
    return out;
}

}  // namespace rt::testing_support
