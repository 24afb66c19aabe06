/*
 * Declares the rules popup, whose page buttons both step through ShowPage from the current page.
 */
#pragma once
// How to play: the rules of the game on a few pages.
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_GameRule : public IUIPopup {
public:
    // Sizes the text and picture tables too; raising it without adding entries would leave null
    // pointers in them.
    static constexpr int PageCount = 8;

    rt::Label* pageTitle = nullptr;
    rt::Label* pageText = nullptr;
    rt::Sprite* pagePicture = nullptr;
    rt::Label* pageNumber = nullptr;
    // Counts from 0.
    int page = 0;

    static UIPopup_GameRule* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::GAMERULE; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void ShowPage(int index);
    void OnClick_Prev() { ShowPage(page - 1); }
    void OnClick_Next() { ShowPage(page + 1); }
    void OnClick_Close();
};
