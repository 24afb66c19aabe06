#pragma once
// A player's place in the waiting room and the friend room: picture, nickname and level, or
// "Waiting..." while it is free. The room popups fill the first free slot with each newcomer
// and clear the slot of a user who left.
#include <string>
#include <vector>

#include "match_ui/MatchUIBuilder.h"
#include "protocol/ChannelRecords.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "shell/StringUtil.h"
#include "shell/Table_Picture.h"
#include "ui/UIBuilder.h"

struct RoomPlayerSlot {
    rt::GameObject* obj = nullptr;
    rt::Sprite* picture = nullptr;
    rt::Label* name = nullptr;
    int uid = 0;              // 0: free
    bool withButton = false;  // a free slot shows a button (Invite) under its text

    static RoomPlayerSlot Build(rt::GameObject* parent, const std::string& nodeName, float x, float y) {
        RoomPlayerSlot slot;
        slot.obj = ui::Node(parent, nodeName, x, y, 260, 96);
        ui::Box(slot.obj, "BG", ui::sprite::Panel, 0, 0, 260, 96, ui::color::NavyLight);
        slot.picture = ui::Box(slot.obj, "Picture", "", -90, 0, 70, 70);
        slot.name = ui::Text(slot.obj, "Name", "", 40, 0, 170, 80, ui::text::Small, ui::color::White);
        slot.Clear();
        return slot;
    }
    void Clear() {
        uid = 0;
        if (picture) picture->GetGameObject().SetActive(false);
        if (name) {
            name->SetText(ui::Txt("Multi_Waiting", "Waiting..."));
            name->SetUserText(false);
        }
        Layout();
    }
    // A free slot's text in the middle (above its button, if any); a player's beside the picture.
    void Layout() {
        if (!name) return;
        rt::GameObject& label = name->GetGameObject();
        if (uid == 0) {
            label.SetLocalPosition(0, withButton ? -24 : 0);
            label.SetSize(240, withButton ? 40 : 80);
        } else {
            label.SetLocalPosition(40, 0);
            label.SetSize(170, 80);
        }
    }
    void Set(const USER_INFO_RECORD& user) {
        uid = user.iUid;
        if (picture) {
            picture->GetGameObject().SetActive(true);
            if (const Table_Picture* pictures = Table_Picture::Get())
                if (const auto* info = pictures->GetPictureInfo(user.bAvatarIcon))
                    picture->SetSpriteName(info->GetPicture());
        }
        if (name) {
            // The nickname, then the level in the table's words.
            name->SetText(user.szNickname + "\n" +
                          StringUtil::Format(ui::Txt("Common_Level", "Lv. {0}"), user.iLevel));
            name->SetUserText(true);
        }
        Layout();
    }
    // Clears the slots of users who left, then seats every other newcomer in the first free slot.
    // Returns the slots that changed hands, for the friend room's invite buttons.
    static void Redraw(std::vector<RoomPlayerSlot>& slots, const std::vector<USER_INFO_RECORD>& players,
                       int myUid) {
        for (RoomPlayerSlot& s : slots) {
            if (s.uid == 0) continue;
            bool present = false;
            for (const USER_INFO_RECORD& p : players) present = present || p.iUid == s.uid;
            if (!present) s.Clear();
        }
        for (const USER_INFO_RECORD& p : players) {
            if (p.iUid == myUid) continue;
            bool seated = false;
            for (const RoomPlayerSlot& s : slots) seated = seated || s.uid == p.iUid;
            if (seated) continue;
            for (RoomPlayerSlot& s : slots) {
                if (s.uid != 0) continue;
                s.Set(p);
                break;
            }
        }
    }
};
