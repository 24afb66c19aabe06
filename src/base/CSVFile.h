#pragma once
// One comma-separated text in memory: lines of field texts (line 0 is the header) and an index
// from header names to column numbers. Lines may differ in length; reading a field that a line
// does not have yields the empty string, so a short row never brings a table down.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSVFile {
public:
    struct Line {
        std::vector<std::string> textFields;
    };

    int LineCount() const { return static_cast<int>(m_textLines.size()); }
    // Fields of the header line; 0 for a file without lines.
    int FieldCount() const;

    // The field text; the empty string for a negative index (a column looked up by an absent
    // name) and for a line or field that does not exist.
    const std::string& GetFieldText(int lineIndex, int fieldIndex) const;

    // Appends a field to an existing line (nothing for a line that does not exist).
    void AddFiledText(int lineIndex, std::string text);
    // Inserts an empty line at that position (0 to LineCount); elsewhere does nothing.
    void NewTextLine(int lineIndexToInsert);
    // Replaces an existing field (nothing when it does not exist).
    void SetFiledText(int lineIndex, int fieldIndex, std::string text);
    // Removes the line when lineIndex is below LineCount.
    void RemoveLine(int lineIndex);

    // Registers the header text at fieldIndex as a column name. An empty text is not registered;
    // a name seen before moves to the new column with the warning "Duplicate Category(name)!!!".
    void AddCategory(int fieldIndex);
    // The column registered for name (exact match), or -1.
    int GetCategoryIndex(std::string_view name) const;

    const std::vector<Line>& Lines() const { return m_textLines; }

    void Dispose();
    bool IsDisposed() const { return m_isDisposed; }

private:
    bool m_isDisposed = false;
    std::vector<Line> m_textLines;
    std::unordered_map<std::string, int> m_Category;
};
