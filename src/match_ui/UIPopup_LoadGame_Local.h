/*
 * Declares the saved-games popup, which pairs a list of saves with a list of row widgets by index.
 */
#pragma once
// The list of saved local games: continue one or delete it.
#include <vector>

#include "engine/SaveDataFormat.h"
#include "runtime/Grid.h"
#include "runtime/Label.h"
#include "runtime/ScrollView.h"
#include "ui/IUIPopup.h"

struct PopupLayer;
class UILoadGameCom;

class UIPopup_LoadGame_Local : public IUIPopup {
public:
    rt::ScrollView* scrollview = nullptr;
    rt::Grid* grid = nullptr;
    rt::GameObject* slotObj = nullptr;  // the template entry, hidden
    std::vector<SaveDataFormat> dataList;
    // May be longer than dataList, since rows are added and not removed; the surplus ones are
    // hidden.
    std::vector<UILoadGameCom*> slotlist;
    rt::Label* emptyLabel = nullptr;

    static UIPopup_LoadGame_Local* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::LOADGAME_LOCAL; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    // Reloads the saves and adds missing rows before SetUI, which creates none itself.
    void Refresh();
    void LoadSavedData();
    void SetUI();
    void OnClick_Close();
};
