#include "lobby/PlayerSlotInfo.h"

#include "lobby/PictureLoader.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "runtime/Texture.h"
#include "shell/StringUtil.h"
#include "shell/Table_Country.h"
#include "shell/Table_Picture.h"
#include "shell/Util.h"

PlayerSlotInfo PlayerSlotInfo::Build(rt::GameObject* parent, float x, float y, float pictureSize,
                                     float nameWidth, rt::Color nameColor) {
    PlayerSlotInfo slot;
    rt::GameObject* root = ui::Node(parent, "Player", x, y);
    slot.m_picture = ui::Box(root, "Picture", "ProfilePic_01", 0, 0, pictureSize, pictureSize);
    rt::GameObject* photo = ui::Node(root, "Photo", 0, 0, pictureSize, pictureSize);
    slot.m_photo = photo->AddComponent<rt::Texture>();
    photo->SetActive(false);
    slot.m_nationFlag = ui::Box(root, "Flag", "Flag_UN", pictureSize * 0.32f, pictureSize * 0.36f,
                                pictureSize * 0.4f, pictureSize * 0.27f);
    rt::Label* name = ui::Text(root, "Nickname", "", pictureSize / 2 + 16 + nameWidth / 2, 0, nameWidth, 44,
                               ui::text::Body, nameColor, rt::TextAlign::Left);
    name->SetEllipsis(true);
    name->SetUserText(true);
    slot.m_nickName = name;
    return slot;
}

// Empties the views but keeps the view references, so the slot can be filled again.
void PlayerSlotInfo::ClearInfo() {
    m_basicInfo.reset();
    if (rt::Label* name = m_nickName.Get()) name->SetText("");
    if (rt::Sprite* picture = m_picture.Get()) picture->SetSpriteName("");
    if (rt::Texture* photo = m_photo.Get()) Util::SetActiveObject(&photo->GetGameObject(), false);
    if (rt::Sprite* flag = m_nationFlag.Get()) flag->SetSpriteName("");
}

void PlayerSlotInfo::SetBaseInfo(const std::string& nickName, const std::string& szNationCode) {
    if (rt::Label* name = m_nickName.Get())
        ui::SetFittedName(name, nickName, ui::text::Body, ui::text::Small);
    const Table_Country* countries = Table_Country::Get();
    if (!countries) return;
    // A code the table lacks shows the unknown flag, never the flag a reused slot showed before.
    const bool known = !szNationCode.empty() && countries->GetCountryInfo(szNationCode);
    if (rt::Sprite* flag = m_nationFlag.Get())
        flag->SetSpriteName("Flag_" + (known ? szNationCode : std::string("UN")));
}

void PlayerSlotInfo::ShowBuiltInPicture(int index) {
    const Table_Picture* pictures = Table_Picture::Get();
    // An index missing from the picture table changes nothing, so a photo already showing stays
    // visible.
    if (!pictures || !pictures->GetPictureInfo(index)) return;
    if (rt::Sprite* picture = m_picture.Get())
        picture->SetSpriteName(StringUtil::Format("ProfilePic_{0,0:00}", index));
    // Hidden because the photo would otherwise cover the sprite just set.
    if (rt::Texture* photo = m_photo.Get()) Util::SetActiveObject(&photo->GetGameObject(), false);
}

namespace {

// For " a.png\n" first is 1 and the last kept character is at 5, so 5 - 1 + 1 = 5 characters
// remain. Text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void PlayerSlotInfo::DownloadPicture(const std::string& url) {
    m_socialPhoto = Trimmed(url);
    m_completeDownload = true;
    if (PictureLoader* loader = PictureLoader::Get()) loader->Load(m_socialPhoto, m_photo);
}

// The one overload that stores its record in m_basicInfo; the other two leave the stored one
// untouched.
void PlayerSlotInfo::SetInfo(const USER_INFO_RECORD& info) {
    m_basicInfo = info;
    ShowBuiltInPicture(info.bAvatarIcon);
    SetBaseInfo(info.szNickname, info.szNationCode);
}

void PlayerSlotInfo::SetInfo(const InviteGameInfo& info) {
    SetBaseInfo(info.szNickname, info.szNationCode);
    if (!info.szPicUrl.empty())
        DownloadPicture(info.szPicUrl);
    else
        ShowBuiltInPicture(info.byAvatarIcon);
}

void PlayerSlotInfo::SetInfo(const BUDDY_INFO& info) {
    SetBaseInfo(info.szNickname, info.szNationCode);
    if (!info.szPicUrl.empty())
        DownloadPicture(info.szPicUrl);
    else
        ShowBuiltInPicture(info.byAvatarIcon);
}
