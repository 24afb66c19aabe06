#pragma once
// The built-in profile pictures by number, in the chooser's order.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/IBaseTable.h"

class Table_Picture : public IBaseTable {
public:
    struct PictureInfo {
        std::int32_t Index = 0;   // picture number, as in a user record
        std::string PictureIcon;  // picture name

        // The picture resource, "Texture/ProfilePic/<PictureIcon>".
        std::string GetPicture() const;
    };

    static Table_Picture* Get() { return Shared<Table_Picture>(); }

    std::string_view TableName() const override { return "Table_Picture"; }
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The first entry whose Index equals index, or nullptr.
    const PictureInfo* GetPictureInfo(int index) const;
    const std::vector<PictureInfo>& GetPictureList() const { return m_pictureList; }

private:
    std::vector<PictureInfo> m_pictureList;
};
