/*
 * Turns the CSV bytes into a list of colour sets and looks them up by element name, by area number
 * or by list position. One column list pairs each CSV header with the field it fills, and both the
 * loader and the name lookup walk it, so a pair added there is loaded and found by name. The set
 * lookups return pointers into the list, so they must not be kept across a reload.
 */
#include "shell/Table_IngameColor.h"

#include <array>

#include "base/CSVProcessor.h"
#include "shell/Util.h"

namespace {

using Set = Table_IngameColor::AreaColorSet;

// The pointer to member lets one loop write or read the right colour in whichever set it is given.
struct Column {
    std::string_view header;
    rt::Color Set::*field;
};

// Header names, which are also the board elements' names, in declaration order.
constexpr std::array<Column, 15> kColumns{{{"HomePanel", &Set::homePanel},
                                           {"Panel_BG", &Set::panel_BG},
                                           {"Panel_Inner", &Set::panel_Inner},
                                           {"StartPanel", &Set::startPanel},
                                           {"StartPanelBG", &Set::startPanelBG},
                                           {"StartPointBG1", &Set::startPointBG1},
                                           {"StartPointBG2", &Set::startPointBG2},
                                           {"Block", &Set::block},
                                           {"Block_BG", &Set::block_BG},
                                           {"Arrow", &Set::arrow},
                                           {"Triangle", &Set::triangle},
                                           {"TriangleBG", &Set::triangleBG},
                                           {"Dice", &Set::dice},
                                           {"PlayerNameBG", &Set::playerNameBG},
                                           {"Escape", &Set::escape}}};

}  // namespace

// Names match exactly, case included.
std::optional<rt::Color> Table_IngameColor::AreaColorSet::GetColor(std::string_view elementName) const {
    if (elementName == "Dice") return std::nullopt;  // a seat's die takes `dice` by its seat, not by name
    for (const auto& column : kColumns) {
        if (column.header == elementName) return this->*column.field;
    }
    return std::nullopt;
}

void Table_IngameColor::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    // Clearing first makes a second load replace the sets instead of appending to them.
    colorSetList.clear();
    const int index = file.GetCategoryIndex("Index");
    std::array<int, kColumns.size()> columns{};
    // Slot c holds the file position of header c, so the row loop needs no search by name.
    for (std::size_t c = 0; c < kColumns.size(); ++c) columns[c] = file.GetCategoryIndex(kColumns[c].header);
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        AreaColorSet set;
        set.index = Get_int32(file.GetFieldText(line, index));
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            set.*kColumns[c].field = Util::GetColor(file.GetFieldText(line, columns[c]));
        }
        colorSetList.push_back(set);
    }
    file.Dispose();
}

const Table_IngameColor::AreaColorSet* Table_IngameColor::FindByArea(std::int64_t area) const {
    for (const auto& set : colorSetList) {
        // Widening before the addition keeps the largest 32-bit index from overflowing.
        if (static_cast<std::int64_t>(set.index) + 1 == area) return &set;
    }
    return nullptr;
}

// Counts rows from 0 in file order and ignores the index field: with six sets, 5 is the last valid
// position and 6 gives nullptr. An enum argument goes to the template overload instead, which
// matches by index.
const Table_IngameColor::AreaColorSet* Table_IngameColor::GetColorSet(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= colorSetList.size()) return nullptr;
    return &colorSetList[static_cast<std::size_t>(position)];
}
