#pragma once
// Finds the text keys the code passes together with an English fallback, so a test can tell when
// the texts lack one (the screen would then stay English whatever the language).
#include <filesystem>
#include <string>
#include <vector>

namespace textkeys {

struct SourceFile {
    std::string path;  // shown in messages; a ".h" shares its helpers and tables with every file
    std::string text;
};

struct KeyUse {
    std::string key;
    std::string fallback;
    std::string where;  // "path:line"
};

// Every .cpp and .h below `dir`, sorted by path; paths relative to `dir`.
std::vector<SourceFile> ReadSources(const std::filesystem::path& dir);

// Keys passed as string literals (or a choice of two) with a literal fallback: to a function
// whose parameters name a `key` or `...Key` followed by a `fallback` or `...Fallback`, or in
// the initialiser of a table whose text member `key` or `...Key` is followed by another text
// member, the fallback.
std::vector<KeyUse> FindKeysWithFallback(const std::vector<SourceFile>& files);

}  // namespace textkeys
