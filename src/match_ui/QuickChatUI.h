#pragma once
// The quick-chat popup of an online match: one button per phrase of the quick chat table. A tap
// sends the phrase through the server; nothing shows before the server sends it back.
#include <vector>

#include "runtime/Label.h"
#include "ui/IUIPopup.h"

class QuickChatUI : public IUIPopup {
public:
    struct QuickChat {
        int index = 0;
        rt::Label* label = nullptr;
        rt::GameObject* obj = nullptr;
    };
    std::vector<QuickChat> quickChatList;

    void Build();
    void InitData();
    void Show();
    void Close();
    void OnClick_Chat(rt::GameObject* obj);
};
