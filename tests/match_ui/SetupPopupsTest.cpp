// The lobby's popups that start matches on this device.
#include "MatchUIFixture.h"

#include "engine/BoardArea.h"
#include "engine/BoardManager.h"
#include "match_ui/UIPopup_AiStep.h"
#include "match_ui/UIPopup_SetPlayer_Local.h"
#include "runtime/InputField.h"

namespace {

class Setup : public MatchUIFixture {
public:
    // The popups are built with the lobby scene, so it must be loaded before a test can open one.
    Setup() { GoToLobby(); }
    void Open(POPUP_TYPE type) {
        UIPopupHandler::Get()->OpenPopup(type);
        Step();
    }
    // Slots count from 1. The popup must already exist, since the result of Find is used without a
    // check.
    rt::InputField* NameField(int k) {
        return runtime->Find("UIPopup_SetPlayer_Local/Card/Slot_" + std::to_string(k) + "/Name/Field")
            ->GetComponent<rt::InputField>();
    }
    // Saves a running local match of `seats`, then returns to the lobby.
    void SaveLocalGame(int seats, const std::string& name) {
        StartLocal(seats);
        // ASSERT_TRUE returns from this helper and not from the test, so after a failed save the
        // test goes on without having returned to the lobby.
        ASSERT_TRUE(SaveManager::Get().SaveGame(name));
        GoToLobby();
    }
};

// Changes both the seat count and a name, closes the popup and opens it again, which must bring
// back four seats and the default names. The fields of the hidden slots 5 and 6 are checked too,
// because they would show an old name as soon as 6P is chosen.
TEST_F(Setup, LocalPlayersAlwaysOpenWithFourDefaultNames) {
    Open(POPUP_TYPE::SETPLAYER_LOCAL);
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/6P"));
    EXPECT_TRUE(Shown("UIPopup_SetPlayer_Local/Card/Slot_6"));
    ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetPlayer_Local/Card/Slot_1/Name/Field", "Ann"));
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/BtnClose"));
    Open(POPUP_TYPE::SETPLAYER_LOCAL);
    auto* popup = UIPopupHandler::Get()->GetPopup<UIPopup_SetPlayer_Local>(POPUP_TYPE::SETPLAYER_LOCAL);
    EXPECT_EQ(popup->playerCount, 4);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(NameField(k)->Text(), "Player " + std::to_string(k));
    for (int k = 2; k <= 6; ++k)
        EXPECT_EQ(Shown("UIPopup_SetPlayer_Local/Card/Slot_" + std::to_string(k)), k <= 4);
    EXPECT_TRUE(Shown("UIPopup_SetPlayer_Local/Card/4P/On"));
    EXPECT_FALSE(Shown("UIPopup_SetPlayer_Local/Card/6P/On"));
}

// In a match of two the second person takes the third seat, so the picture changes to number 03.
// Choosing three players must put it back to 02, as the third seat then has its own person.
TEST_F(Setup, TwoLocalPlayersShowTheSecondWithTheThirdColour) {
    Open(POPUP_TYPE::SETPLAYER_LOCAL);
    auto* popup = UIPopupHandler::Get()->GetPopup<UIPopup_SetPlayer_Local>(POPUP_TYPE::SETPLAYER_LOCAL);
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/2P"));
    EXPECT_EQ(popup->secondPlayerSpriteTop->SpriteName(), "Marker_03");
    EXPECT_EQ(popup->secondPlayerSpriteBottom->SpriteName(), "MarkerBG_03");
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/3P"));
    EXPECT_EQ(popup->secondPlayerSpriteTop->SpriteName(), "Marker_02");
}

TEST_F(Setup, ContinueStartsTheLocalMatchWithTheTypedNames) {
    Open(POPUP_TYPE::SETPLAYER_LOCAL);
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/5P"));
    // The field counts from 1 and the seat list from 0, so this name is expected at Seat(1).
    NameField(2)->SetText("Bo");
    ASSERT_TRUE(Click("UIPopup_SetPlayer_Local/Card/BtnContinue"));
    Step(3);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Stage_5player");
    EXPECT_EQ(PlayerController::Get().PlayedCount(), 5);
    EXPECT_EQ(Seat(1).name, "Bo");
    EXPECT_EQ(RoomManager::Get().m_playerColor, PLAYER_COLOR::BLUE);
}

TEST_F(Setup, ComputerMatchKeepsTheChoicesAndPlaysInTheChosenColour) {
    // The popup opens with the choices held by the RoomManager, so both are set first to values
    // other than the ones clicked later.
    RoomManager::Get().m_maxPlayer = 2;
    RoomManager::Get().m_playerColor = PLAYER_COLOR::GREEN;
    Open(POPUP_TYPE::AI_STEP);
    EXPECT_TRUE(Shown("UIPopup_AiStep/Card/Btn_Player_2/On"));
    EXPECT_FALSE(Shown("UIPopup_AiStep/Card/Btn_Player_4/On"));
    EXPECT_TRUE(Shown("UIPopup_AiStep/Card/Btn_Color_Green/On"));
    ASSERT_TRUE(Click("UIPopup_AiStep/Card/Btn_Color_Red"));
    EXPECT_TRUE(Shown("UIPopup_AiStep/Card/Btn_Color_Red/On"));
    EXPECT_FALSE(Shown("UIPopup_AiStep/Card/Btn_Color_Green/On"));
    ASSERT_TRUE(Click("UIPopup_AiStep/Card/Btn_Player_4"));
    // A click writes the choice back at once, before Play is pressed.
    EXPECT_EQ(RoomManager::Get().m_maxPlayer, 4);
    ASSERT_TRUE(Click("UIPopup_AiStep/Card/BtnPlay"));
    Step(3);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Stage_4player");
    ASSERT_TRUE(PlayerController::Get().Me());
    EXPECT_EQ(PlayerController::Get().Me()->colorIndex, int(PLAYER_COLOR::RED));
    EXPECT_EQ(PlayerController::Get().PlayedCount(), 4);
}

TEST_F(Setup, LoadListAfterADeleteHidesTheSpareEntry) {
    SaveLocalGame(2, "two");
    SaveLocalGame(3, "three");
    SaveLocalGame(4, "four");
    SaveLocalGame(5, "five");
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    const std::string grid = "UIPopup_LoadGame_Local/Card/ScrollView/Grid/";
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(Shown(grid + "Slot_" + std::to_string(k)));
    EXPECT_EQ(Label(grid + "Slot_4/Name"), "two");
    // Three seat records, two played; the date is the name's line only.
    EXPECT_EQ(Label(grid + "Slot_4/Date"), SaveManager::Get().LoadSaveDataList()[3].saveDate);
    EXPECT_EQ(Label(grid + "Slot_4/PlayerCount"), "2 Players: P1, P2");
    ASSERT_TRUE(Click(grid + "Slot_1/BtnDelete"));
    ASSERT_TRUE(Click("MessageBox/Box/Card/BtnOk"));
    EXPECT_EQ(SaveManager::Get().LoadSaveDataList().size(), 3u);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Shown(grid + "Slot_" + std::to_string(k)), k <= 3);
    EXPECT_EQ(Label(grid + "Slot_1/Name"), "four");
    EXPECT_FALSE(Shown("UIPopup_LoadGame_Local/Card/Empty"));
}

// The save is counted before and after the answer, so it must survive both the first click and the
// Cancel. The message has to name the save, so that the user can see which one is meant.
TEST_F(Setup, DeletingASaveAsksFirstAndCancelKeepsIt) {
    SaveLocalGame(3, "three");
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    ASSERT_TRUE(Click("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/BtnDelete"));
    EXPECT_EQ(SaveManager::Get().LoadSaveDataList().size(), 1u);
    EXPECT_TRUE(Shown("MessageBox/Box"));
    EXPECT_EQ(Label("MessageBox/Box/Card/Title"), "Delete Saved Game");
    EXPECT_NE(Label("MessageBox/Box/Card/Message").find("three"), std::string::npos);
    ASSERT_TRUE(Click("MessageBox/Box/Card/BtnCancel"));
    EXPECT_EQ(SaveManager::Get().LoadSaveDataList().size(), 1u);
    EXPECT_TRUE(Shown("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1"));
}

TEST_F(Setup, AContinuedSaveKeepsThePlayersNames) {
    SaveLocalGame(3, "three");
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    EXPECT_EQ(Label("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/PlayerCount"),
              "3 Players: P1, P2, P3");
    ASSERT_TRUE(Click("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/BtnLoad"));
    Step(3);
    ASSERT_EQ(PlayerController::Get().PlayedCount(), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Label("IngameUI/LocalPlayers/Player_" + std::to_string(k) + "/Panel/Name"),
                  "P" + std::to_string(k));
}

// Saves from before names were kept have empty names: the seats are counted as before.
TEST_F(Setup, AContinuedTwoPlayerSaveWithoutNamesNamesTheSecondPersonPlayerTwo) {
    StartLocal(2);
    auto game = SaveManager::MakeGameData();
    ASSERT_TRUE(game);
    for (PlayerData& seat : game->playerList) seat.name.clear();
    ASSERT_TRUE(SaveManager::Get().SaveGame("two", *game));
    GoToLobby();
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    EXPECT_EQ(Label("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/PlayerCount"), "2 Players");
    ASSERT_TRUE(Click("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/BtnLoad"));
    Step(3);
    ASSERT_EQ(PlayerController::Get().PlayedCount(), 2);
    EXPECT_EQ(Label("IngameUI/LocalPlayers/Player_1/Panel/Name"), "Player 1");
    EXPECT_EQ(Label("IngameUI/LocalPlayers/Player_3/Panel/Name"), "Player 2");
}

bool Overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A save named by default (the date) shows whole on its one line; the longest name a save can
// have is cut, and neither reaches the date line or the buttons.
TEST_F(Setup, SaveNamesStayOnTheirLine) {
    runtime->SetTextMeasure([](const std::string& text, int size) {  // about the game's font
        return 0.6f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    const std::string date = SaveManager::Get().CurrentDateText();
    SaveLocalGame(2, date);
    SaveLocalGame(3, std::string(40, 'W'));
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    const std::string grid = "UIPopup_LoadGame_Local/Card/ScrollView/Grid/";
    for (const std::string slot : {"Slot_1", "Slot_2"}) {
        rt::GameObject* name = runtime->Find(grid + slot + "/Name");
        const rt::Label& label = *name->GetComponent<rt::Label>();
        const std::string shown = label.ShownText(name->Width());
        EXPECT_LE(runtime->MeasureText(shown, label.FontSize()), name->Width()) << slot;
        for (const std::string other : {"/Date", "/PlayerCount", "/BtnLoad", "/BtnDelete"})
            EXPECT_FALSE(Overlap(name->ScreenRect(), runtime->Find(grid + slot + other)->ScreenRect()))
                << slot << other;
    }
    EXPECT_EQ(runtime->Find(grid + "Slot_2/Name")->GetComponent<rt::Label>()->ShownText(380), date);
    // Named by its date: the date shows once, the players beneath it.
    EXPECT_EQ(Label(grid + "Slot_2/Date"), "2 Players: P1, P2");
    EXPECT_FALSE(Shown(grid + "Slot_2/PlayerCount"));
    EXPECT_NE(Label(grid + "Slot_1/Name"), "");
    EXPECT_NE(runtime->Find(grid + "Slot_1/Name")->GetComponent<rt::Label>()->ShownText(380),
              std::string(40, 'W'));
}

// Three seats load the four-player scene, and the room carries the loadGame flag that tells a
// continued match from a new one.
TEST_F(Setup, LoadContinuesTheSavedMatch) {
    SaveLocalGame(3, "three");
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    ASSERT_TRUE(Click("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/BtnLoad"));
    Step(3);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Stage_4player");
    ASSERT_TRUE(IngameManager::Get().GetRoomInfo());
    EXPECT_TRUE(IngameManager::Get().GetRoomInfo()->loadGame);
    EXPECT_EQ(PlayerController::Get().PlayedCount(), 3);
}

TEST_F(Setup, LoadColoursTheSeatsFromTheColourLastChosen) {
    SaveLocalGame(4, "four");
    // Set between saving and loading, so that it is the latest choice when the match is built.
    RoomManager::Get().m_playerColor = PLAYER_COLOR::GREEN;
    Open(POPUP_TYPE::LOADGAME_LOCAL);
    ASSERT_TRUE(Click("UIPopup_LoadGame_Local/Card/ScrollView/Grid/Slot_1/BtnLoad"));
    Step(3);
    ASSERT_EQ(runtime->CurrentSceneName(), "Scene_Stage_4player");
    BoardManager* board = runtime->FindObjectOfType<BoardManager>();
    ASSERT_NE(board, nullptr);
    // The colour sets follow one another around the board and wrap after 3: with 2 at area 1, area
    // 2 gets 3 and area 3 gets 0.
    EXPECT_EQ(board->Area(1)->colorSetIndex, 2);
    EXPECT_EQ(board->Area(2)->colorSetIndex, 3);
    EXPECT_EQ(board->Area(3)->colorSetIndex, 0);
}

// Previous on page 1 must stay there. Seven clicks lead from page 1 to page 8, so the last two of
// the nine must change nothing, though the button still takes them.
TEST_F(Setup, RulePagesTurnAndStopAtTheEnds) {
    Open(POPUP_TYPE::GAMERULE);
    EXPECT_EQ(Label("UIPopup_GameRule/Card/PageNumber"), "1 / 8");
    EXPECT_FALSE(Label("UIPopup_GameRule/Card/PageText").empty());
    ASSERT_TRUE(Click("UIPopup_GameRule/Card/BtnPrev"));
    EXPECT_EQ(Label("UIPopup_GameRule/Card/PageNumber"), "1 / 8");
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Click("UIPopup_GameRule/Card/BtnNext"));
    EXPECT_EQ(Label("UIPopup_GameRule/Card/PageNumber"), "8 / 8");
}

}  // namespace
