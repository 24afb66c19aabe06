#pragma once
// A player's nickname, flag and picture wherever players are listed (lobby, statistics, buddy
// tabs, the invitation banner, the room popups). A picture address is downloaded by the
// long-lived picture loader, so the download outlives the slot's view; until it arrives (or when
// it fails) the slot keeps the picture it had.
#include <optional>
#include <string>

#include "lobby/InviteGameInfo.h"
#include "protocol/ChannelRecords.h"
#include "runtime/IRenderer.h"
#include "runtime/WeakRef.h"

namespace rt {
class GameObject;
class Label;
class Sprite;
class Texture;
}  // namespace rt

class PlayerSlotInfo {
public:
    // The views of a slot: a nickname label, a picture sprite (built-in pictures), an optional
    // texture over it for downloaded pictures, and a flag sprite; each may be absent.
    static PlayerSlotInfo Build(rt::GameObject* parent, float x, float y, float pictureSize, float nameWidth,
                                rt::Color nameColor);

    void ClearInfo();
    void SetBaseInfo(const std::string& nickName, const std::string& szNationCode);
    void SetInfo(const USER_INFO_RECORD& info);
    void SetInfo(const InviteGameInfo& info);
    void SetInfo(const BUDDY_INFO& info);

    rt::WeakRef<rt::Label> m_nickName;
    rt::WeakRef<rt::Sprite> m_picture;
    rt::WeakRef<rt::Texture> m_photo;
    rt::WeakRef<rt::Sprite> m_nationFlag;
    std::optional<USER_INFO_RECORD> m_basicInfo;
    std::string m_socialPhoto;
    std::string m_socialId;
    bool m_completeDownload = true;

private:
    void ShowBuiltInPicture(int index);
    void DownloadPicture(const std::string& url);
};
