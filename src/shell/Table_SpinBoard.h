#pragma once
// The slots of the spin wheel: slot i of the wheel shows the coins of entry i.
#include <cstdint>
#include <vector>

#include "shell/IBaseTable.h"

class Table_SpinBoard : public IBaseTable {
public:
    struct SpinBoard {
        std::int32_t Index = 0;      // slot number
        std::int32_t coinValue = 0;  // coins shown on the slot
        std::int32_t ratio = 0;      // weight; the server draws the result
    };

    static Table_SpinBoard* Get() { return Shared<Table_SpinBoard>(); }

    std::string_view TableName() const override { return "Table_SpinBoard"; }
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    const std::vector<SpinBoard>& DataList() const { return m_dataList; }
    // The first entry whose Index equals index, or nullptr.
    const SpinBoard* GetProductInfo(int index) const;

private:
    std::vector<SpinBoard> m_dataList;
};
