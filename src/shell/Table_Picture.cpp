/*
 * Loads the picture list from CSV bytes, keeping file order, and finds entries by their number.
 */
#include "shell/Table_Picture.h"

#include "base/CSVProcessor.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"

// Builds the path on each call by putting the icon name into the shared path pattern.
std::string Table_Picture::PictureInfo::GetPicture() const {
    return StringUtil::Format(StringConst::PATH_PICTURE, PictureIcon);
}

void Table_Picture::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    m_pictureList.clear();
    const int index = file.GetCategoryIndex("Index");
    const int icon = file.GetCategoryIndex("PictureIcon");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        m_pictureList.push_back({Get_int32(file.GetFieldText(line, index)), file.GetFieldText(line, icon)});
    }
    file.Dispose();
}

// Numbers need not be consecutive, so the list is scanned; the pointer holds until the next load.
const Table_Picture::PictureInfo* Table_Picture::GetPictureInfo(int index) const {
    for (const auto& info : m_pictureList) {
        if (info.Index == index) return &info;
    }
    return nullptr;
}
