/*
 * Loads the wheel's slots from CSV bytes in file order and finds a slot by its number.
 */
#include "shell/Table_SpinBoard.h"

#include "base/CSVProcessor.h"

void Table_SpinBoard::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    m_dataList.clear();
    const int index = file.GetCategoryIndex("Index");
    const int coin = file.GetCategoryIndex("CoinValue");
    const int ratio = file.GetCategoryIndex("Ratio");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        // The values fill the struct by position, so their order must follow its member
        // declarations.
        m_dataList.push_back({Get_int32(file.GetFieldText(line, index)),
                              Get_int32(file.GetFieldText(line, coin)),
                              Get_int32(file.GetFieldText(line, ratio))});
    }
    file.Dispose();
}

// Compares the stored Index, not the list position; the pointer holds until the next load.
const Table_SpinBoard::SpinBoard* Table_SpinBoard::GetProductInfo(int index) const {
    for (const auto& slot : m_dataList) {
        if (slot.Index == index) return &slot;
    }
    return nullptr;
}
