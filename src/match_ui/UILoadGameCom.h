#pragma once
// One entry of the saved games list: name, date and seats, with load and delete buttons.
#include <string_view>

#include "engine/SaveDataFormat.h"
#include "runtime/Component.h"
#include "runtime/Label.h"

class UIPopup_LoadGame_Local;

class UILoadGameCom : public rt::Component {
public:
    static constexpr std::string_view PlayerCountFormat = "{0} Players";
    static constexpr float Width = 580;
    static constexpr float Height = 130;

    rt::Label* nameLabel = nullptr;
    rt::Label* dateLabel = nullptr;
    rt::Label* playerCountLabel = nullptr;
    UIPopup_LoadGame_Local* panel = nullptr;
    SaveDataFormat data;

    // An entry object under parent, made like the list's template.
    static UILoadGameCom* Make(rt::GameObject* parent, const std::string& name);
    void SetData(UIPopup_LoadGame_Local* owner, const SaveDataFormat& entry);
    void OnClick_Load();
    void OnClick_Delete();
};
