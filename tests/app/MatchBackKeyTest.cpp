// The back key in a match closes the match popup drawn on top before it asks to leave.
#include <functional>
#include <string>

#include "../match_ui/MatchUIFixture.h"
#include "app/ApplicationManager.h"
#include "match_ui/ChanceUI.h"
#include "match_ui/GameResultUI.h"
#include "match_ui/GameTotalResultUI.h"
#include "match_ui/IngameProfileUI.h"
#include "match_ui/OnlinePlayerUI.h"
#include "match_ui/SaveGamePopup.h"
#include "match_ui/UIPopup_LevelUp.h"
#include "shell/SW_TAG.h"

namespace {

// Checks the back key during a match against the AI, reading the outcome from the popup registry
// and from the popup's own object. The fixture adds an ApplicationManager to the match runtime,
// opens popups directly through the match screen, and runs Step after each key press or opening so
// that the checks see the result. One parameterised test takes a single popup at a time; a second
// test stacks three and unwinds them. StartAI must come before Open, which needs the match screen.
struct BackCase {
    std::string name;
    POPUP_TYPE type;
    bool backCloses;  // results wait for their OK
};

class MatchBackKey : public MatchUIFixture, public testing::WithParamInterface<BackCase> {
protected:
    MatchBackKey() {
        rt::GameObject* manager = runtime->CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        // Keeps the manager alive across scene loads, as it is created before any test body starts
        // a match.
        runtime->DontDestroyOnLoad(manager);
        manager->AddComponent<ApplicationManager>();
    }
    void PressBack() {
        runtime->GetInput().BackKey();
        Step();
    }
    void Open(POPUP_TYPE type) {
        IngameUIHandler& screen = Screen();
        switch (type) {
            case POPUP_TYPE::INGAME_SAVE:
                screen.ShowSavePopup();
                break;
            case POPUP_TYPE::INGAME_RESULT:
                screen.personalResultPopup->Show();
                break;
            case POPUP_TYPE::INGAME_TOTAL_RESULT:
                screen.totalResultPopup->Show();
                break;
            case POPUP_TYPE::INGAME_PROFILE:
                // The popup gets its data before it is shown, as with the level-up below.
                screen.profilePopup->SetData(&Seat(1));
                screen.profilePopup->Show();
                break;
            case POPUP_TYPE::INGAME_CHANCE:
                screen.onlineUiList[0]->chancePopup->Show();
                break;
            case POPUP_TYPE::INGAME_LEVELUP:
                screen.levelUpPopup->SetData(3, 120);
                screen.levelUpPopup->Show();
                break;
            default:
                // FAIL returns from Open only, skipping the Step; the calling test carries on.
                FAIL() << "no match popup";
        }
        Step();
    }
    UIPopupHandler& Popups() { return *UIPopupHandler::Get(); }
};

TEST_P(MatchBackKey, ClosesTheMatchPopupAndNeverOpensTheExitQuestionBeneathIt) {
    const BackCase& c = GetParam();
    StartAI(4);
    Open(c.type);
    // Fetched before the key press, because a closed popup can no longer be looked up, yet its
    // object is still inspected afterwards.
    IUIPopup* popup = Popups().GetOpenPopup(c.type);
    ASSERT_NE(popup, nullptr) << "the popup is not known to the registry";

    PressBack();
    EXPECT_EQ(Popups().GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
    // Object and registry must agree: Save (true) expects an inactive object and no entry, Result
    // (false) an active object and an entry.
    EXPECT_EQ(popup->GetGameObject().ActiveSelf(), !c.backCloses);
    EXPECT_EQ(Popups().GetOpenPopup(c.type) != nullptr, !c.backCloses);

    if (c.backCloses) {  // nothing open any more: now the back key asks to leave
        PressBack();
        EXPECT_NE(Popups().GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
    }
}

// The name becomes the test's suffix, so each must be unique and use only characters valid in a
// test name.
INSTANTIATE_TEST_SUITE_P(Popups, MatchBackKey,
                         testing::Values(BackCase{"Save", POPUP_TYPE::INGAME_SAVE, true},
                                         BackCase{"Result", POPUP_TYPE::INGAME_RESULT, false},
                                         BackCase{"Ranking", POPUP_TYPE::INGAME_TOTAL_RESULT, false},
                                         BackCase{"Profile", POPUP_TYPE::INGAME_PROFILE, true},
                                         BackCase{"Chance", POPUP_TYPE::INGAME_CHANCE, true},
                                         BackCase{"LevelUp", POPUP_TYPE::INGAME_LEVELUP, true}),
                         [](const auto& info) { return info.param.name; });

using MatchBackKeyOrder = MatchBackKey;

// The exit question sits lower than the match popups: a match popup opened after it is closed first.
TEST_F(MatchBackKeyOrder, ClosesTheTopMostPopupWhateverItsLayer) {
    StartAI(4);
    PressBack();
    ASSERT_NE(Popups().GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
    Open(POPUP_TYPE::INGAME_LEVELUP);
    Open(POPUP_TYPE::INGAME_SAVE);  // drawn on the same depth as the level-up, opened later
    // The stack is now exit question, level-up, save; three presses remove them in reverse, one
    // per press.
    PressBack();
    EXPECT_EQ(Popups().GetOpenPopup(POPUP_TYPE::INGAME_SAVE), nullptr);
    EXPECT_NE(Popups().GetOpenPopup(POPUP_TYPE::INGAME_LEVELUP), nullptr);
    PressBack();
    EXPECT_EQ(Popups().GetOpenPopup(POPUP_TYPE::INGAME_LEVELUP), nullptr);
    EXPECT_NE(Popups().GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
    // With the exit question alone on screen, back dismisses it and must not raise it again.
    PressBack();
    EXPECT_EQ(Popups().GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
}

}  // namespace
