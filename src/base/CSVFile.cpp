/*
 * Holds the table that CSVProcessor fills and writes, with edits by position and column lookup by
 * name. Positions are checked before use, so a bad one reads as empty text or changes nothing. The
 * name index is filled only by AddCategory, after the header line has its fields; later edits to
 * the lines do not update it.
 */
#include "base/CSVFile.h"

#include "base/Log.h"

namespace {
const std::string kEmpty;
}

int CSVFile::FieldCount() const {
    if (m_textLines.empty()) return 0;
    return static_cast<int>(m_textLines.front().textFields.size());
}

// The reference points into the table or at kEmpty. Copy the text if it must outlive a change to
// the lines.
const std::string& CSVFile::GetFieldText(int lineIndex, int fieldIndex) const {
    if (lineIndex < 0 || fieldIndex < 0 || lineIndex >= LineCount()) return kEmpty;
    const auto& fields = m_textLines[static_cast<std::size_t>(lineIndex)].textFields;
    if (static_cast<std::size_t>(fieldIndex) >= fields.size()) return kEmpty;
    return fields[static_cast<std::size_t>(fieldIndex)];
}

void CSVFile::AddFiledText(int lineIndex, std::string text) {
    if (lineIndex < 0 || lineIndex >= LineCount()) return;
    m_textLines[static_cast<std::size_t>(lineIndex)].textFields.push_back(std::move(text));
}

void CSVFile::NewTextLine(int lineIndexToInsert) {
    // LineCount itself is allowed here, unlike in the other methods, because inserting there
    // appends.
    if (lineIndexToInsert < 0 || lineIndexToInsert > LineCount()) return;
    m_textLines.insert(m_textLines.begin() + lineIndexToInsert, Line{});
}

void CSVFile::SetFiledText(int lineIndex, int fieldIndex, std::string text) {
    if (lineIndex < 0 || fieldIndex < 0 || lineIndex >= LineCount()) return;
    auto& fields = m_textLines[static_cast<std::size_t>(lineIndex)].textFields;
    if (static_cast<std::size_t>(fieldIndex) >= fields.size()) return;
    fields[static_cast<std::size_t>(fieldIndex)] = std::move(text);
}

void CSVFile::RemoveLine(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= LineCount()) return;
    m_textLines.erase(m_textLines.begin() + lineIndex);
}

void CSVFile::AddCategory(int fieldIndex) {
    const std::string& name = GetFieldText(0, fieldIndex);
    if (name.empty()) return;
    // emplace leaves an existing key alone, so the old entry has to go first. For the header
    // "id,name,id", "id" is registered as 0 and ends as 2.
    if (auto it = m_Category.find(name); it != m_Category.end()) {
        m_Category.erase(it);
        base::Logger(base::Channels::INFO)->warn("Duplicate Category({})!!!", name);
    }
    m_Category.emplace(name, fieldIndex);
}

int CSVFile::GetCategoryIndex(std::string_view name) const {
    if (auto it = m_Category.find(std::string(name)); it != m_Category.end()) return it->second;
    return -1;
}

void CSVFile::Dispose() {
    if (m_isDisposed) return;
    for (auto& line : m_textLines) line.textFields.clear();
    m_textLines.clear();
    m_textLines.shrink_to_fit();
    m_Category.clear();
    m_isDisposed = true;
}
