// Results at the end of a match and the ways out of one.
#include "MatchUIFixture.h"

#include "match_ui/ChanceUI.h"
#include "match_ui/GameTotalResultUI.h"
#include "match_ui/OnlinePlayerUI.h"

namespace {

using Results = MatchUIFixture;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a from
// x 0 to 10 and b starting at x 10, b.x < a.x + a.w is 10 < 10 and fails.
bool Overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Slots count from 0 here, unlike the panels of the online players, whose paths count from 1.
std::string Slot(int k) {
    return "GameTotalResultUI/Frame/Card/ScrollView/Grid/Slot_" + std::to_string(k);
}

// A rank of 0 means the seat never finished. Ranks 2, 0, 1, 3 for P1 to P4 therefore sort to P3,
// P1, P4 and then P2, whose slot has a dash for the rank and no badge.
TEST_F(Results, RankingListsRankedSeatsFirstAndTheUnrankedLastWithoutBadge) {
    StartLocal(4);
    Seat(0).rank = 2;
    Seat(1).rank = 0;
    Seat(2).rank = 1;
    Seat(3).rank = 3;
    Screen().ShowResultPopup();
    Step();
    const std::vector<std::string> names{"P3", "P1", "P4", "P2"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Label(Slot(k) + "/Name"), names[std::size_t(k)]) << "slot " << k;
        EXPECT_EQ(Shown(Slot(k) + "/RankBG"), k < 3) << "slot " << k;
    }
    EXPECT_EQ(runtime->Find(Slot(0) + "/RankBG")->GetComponent<rt::Sprite>()->SpriteName(), "RankBG_01");
    EXPECT_EQ(Label(Slot(3) + "/Rank"), "-");
    // Four seats fill slots 0 to 3, so a fifth slot must stay out of sight.
    EXPECT_FALSE(Shown(Slot(4)));
    // No coins in a match on this device.
    EXPECT_FALSE(Shown(Slot(0) + "/Coin"));
}

// Cut to their place and clear of the badge, picture and coins, whatever the name's length.
TEST_F(Results, LongestNamesStayInTheirPlaceOnTheRankingAndThePersonalResult) {
    // Replaces the font's measure with a fixed width per character, so the result does not depend
    // on a real font: 24 characters at size 20 measure 0.95 * 20 * 24 = 456.
    runtime->SetTextMeasure([](const std::string& text, int size) {
        return 0.95f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    const std::string longest(24, 'W');
    // The name object is called Name on the ranking and Nick on the personal card, so both are
    // tried. ASSERT_TRUE inside a lambda returns from the lambda alone, so a missing name ends
    // this check but not the test.
    const auto check = [&](const std::string& path, const std::vector<std::string>& others) {
        rt::GameObject* name = runtime->Find(path + "/Name");
        if (!name) name = runtime->Find(path + "/Nick");
        ASSERT_TRUE(name) << path;
        const rt::Label& label = *name->GetComponent<rt::Label>();
        // The label keeps the full text; the cut is made by ShownText for a given width, which is
        // why the width is measured on that and not on Text().
        EXPECT_EQ(label.Text(), longest);
        EXPECT_LE(runtime->MeasureText(label.ShownText(name->Width()), label.FontSize()), name->Width());
        for (const std::string& other : others)
            EXPECT_FALSE(Overlap(name->ScreenRect(), runtime->Find(path + other)->ScreenRect()))
                << path << other;
    };
    StartLocal(4);
    // The names must be changed before the popup opens, as nothing refreshes it afterwards.
    for (int k = 0; k < 4; ++k) Seat(k).name = longest;
    Screen().ShowResultPopup();
    Step();
    for (int k = 0; k < 4; ++k) check(Slot(k), {"/RankBG", "/Profile", "/Coin/Icon", "/Coin/Label"});
    GoToLobby();
    StartAI(4);
    PlayerController::Get().Me()->name = longest;
    // The fake server is not connected here, so the result popup opens without waiting for an
    // answer.
    Screen().SendAIResultToServer();
    Step();
    check("GameResultUI/Frame/Card", {"/Profile", "/RankBG", "/Gold", "/CoinIcon"});
}

// One row of the parameterised test: the number of seats, then the rank text and the badge sprite
// expected for a user with no rank.
struct PersonalCase {
    int seats;
    std::string rank;
    std::string badge;
};
class PersonalResult : public MatchUIFixture, public testing::WithParamInterface<PersonalCase> {};

// Rank 0 is replaced by the number of seats, so the label reads 4 in a match of four and 2 in a
// match of two. The badge number is not simply the rank: rank 4 expects badge 03, while rank 2
// expects badge 02.
TEST_P(PersonalResult, UserWhoNeverFinishedTakesTheLastRank) {
    StartAI(GetParam().seats);
    PlayerController::Get().Me()->rank = 0;
    Screen().SendAIResultToServer();  // no server: answered on the spot
    Step();
    ASSERT_TRUE(Shown("GameResultUI"));
    EXPECT_EQ(Label("GameResultUI/Frame/Card/RankLabel"), GetParam().rank);
    EXPECT_EQ(runtime->Find("GameResultUI/Frame/Card/RankBG")->GetComponent<rt::Sprite>()->SpriteName(),
              GetParam().badge);
}

INSTANTIATE_TEST_SUITE_P(Seats, PersonalResult,
                         testing::Values(PersonalCase{4, "4", "Texture/UI_Texture/RankBG_03"},
                                         PersonalCase{2, "2", "Texture/UI_Texture/RankBG_02"}));

// With a server connected the result takes two steps: the request goes out with seat count and
// rank, and the popup stays hidden until the answer packet arrives. The coins line takes the
// reward of 1500, not the balance of 9000, and the win count is copied into the user's own record.
TEST_F(Results, ServerAnswerGivesTheUserCoinsAndTheRank) {
    server.connected = true;
    StartAI(4);
    PlayerController::Get().Me()->rank = 1;
    Screen().SendAIResultToServer();
    EXPECT_EQ(server.sent, std::vector<std::string>{"PLAY_COM_END 4 1"});
    EXPECT_FALSE(Shown("GameResultUI"));
    SC_PLAY_COM_END_RES answer;
    answer.iRewardGameMoney = 1500;
    answer.iGameMoney = 9000;
    answer.iWinCountAI = 3;
    Screen().HandlePacket(answer);
    Step();
    EXPECT_EQ(Label("GameResultUI/Frame/Card/RankLabel"), "1");
    EXPECT_EQ(Label("GameResultUI/Frame/Card/Gold"), "Coins won: 1500");
    EXPECT_EQ(RoomManager::Get().m_myInfo.iWinCountAi, 3);
}

using Leaving = MatchUIFixture;

// A rank other than 0 marks the user as finished, so the exit button sends the result at once and
// skips the question. The rank is set by hand, so the click accounts for the single message in the
// log.
TEST_F(Leaving, ExitAfterTheUserFinishedAgainstTheComputerSendsTheResultAgain) {
    server.connected = true;
    StartAI(4);
    PlayerController::Get().Me()->rank = 1;
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    EXPECT_EQ(server.sent, std::vector<std::string>{"PLAY_COM_END 4 1"});
    EXPECT_FALSE(Shown("UIPopup_ExitGameAD"));
}

// The exit button is a child of the bar, so it would move with it; its world position has to be
// held while the bar slides by more than 90 units. The button is clicked while the bar is hidden
// to show that it still works there.
TEST_F(Leaving, HidingTheTopBarFlipsItsTabAndKeepsTheExitButtonInPlace) {
    StartAI(4);
    rt::GameObject* exit = runtime->Find("TopPanel/Bar/BtnExit");
    rt::GameObject* arrow = runtime->Find("TopPanel/BtnPanel/Icon");
    ASSERT_TRUE(exit && arrow);
    const rt::Vec3 before = exit->WorldPosition();
    const float barBefore = runtime->Find("TopPanel/Bar")->WorldPosition().y;
    ASSERT_TRUE(Click("TopPanel/BtnPanel"));
    // The slide and the turn of the arrow run over several frames, so positions are compared after
    // a longer wait.
    Step(30);
    EXPECT_LT(runtime->Find("TopPanel/Bar")->WorldPosition().y, barBefore - 90);
    EXPECT_NEAR(exit->WorldPosition().y, before.y, 0.5f);
    EXPECT_NEAR(arrow->LocalRotation(), 180.f, 0.5f);
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    EXPECT_TRUE(Shown("UIPopup_ExitGameAD"));
    // The popup is closed first so that the next click goes to the tab with nothing open over it.
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnCancel"));
    ASSERT_TRUE(Click("TopPanel/BtnPanel"));
    Step(30);
    EXPECT_NEAR(runtime->Find("TopPanel/Bar")->WorldPosition().y, barBefore, 0.5f);
    EXPECT_NEAR(exit->WorldPosition().y, before.y, 0.5f);
    EXPECT_NEAR(arrow->LocalRotation(), 0.f, 0.5f);
}

// Walks both answers in one match: Cancel closes the popup and leaves the match running, so the
// exit button can open it again, and Ok then leads to the lobby. The user has no rank yet, so the
// first click must send nothing.
TEST_F(Leaving, ExitBeforeTheEndAsksFirst) {
    StartAI(4);
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    EXPECT_TRUE(Shown("UIPopup_ExitGameAD"));
    EXPECT_TRUE(server.sent.empty());
    EXPECT_EQ(Label("UIPopup_ExitGameAD/Card/Title"), "Leave Match");  // it asks to leave, not to quit
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnCancel"));
    EXPECT_FALSE(Shown("UIPopup_ExitGameAD"));
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnOk"));
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
}

// For a local match still in play, Ok on the exit popup opens the save popup and the scene stays
// as it is until that is answered. Three seats use the four-player scene, so the saved count of 3
// comes from the seats played and not from the scene.
TEST_F(Leaving, RunningLocalMatchPassesThroughTheSavePopup) {
    StartLocal(3);
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnOk"));
    ASSERT_TRUE(Shown("SaveGamePopup"));
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Stage_4player");
    auto* field = runtime->Find("SaveGamePopup/Frame/Card/SaveName/Field")->GetComponent<rt::InputField>();
    // The suggested name is the date of the last clock read. If the popup read 1700000000, the
    // clock now stands at 1700000001, and clock - 1 gives the same second again.
    EXPECT_EQ(field->Text(), SaveManager::FormatDate(clock - 1));
    ASSERT_TRUE(Click("SaveGamePopup/Frame/Card/BtnYes"));
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
    ASSERT_EQ(SaveManager::Get().LoadSaveDataList().size(), 1u);
    EXPECT_EQ(SaveManager::Get().LoadSaveDataList().front().PlayedSeatCount(), 3);
}

TEST_F(Leaving, NoOnTheSavePopupLeavesWithoutSaving) {
    StartLocal(2);
    // Enters behind the exit popup, so the save popup is the first thing to answer.
    Screen().ExcuteGoToLobby();
    Step();
    ASSERT_TRUE(Click("SaveGamePopup/Frame/Card/BtnNo"));
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
    EXPECT_TRUE(SaveManager::Get().LoadSaveDataList().empty());
}

TEST_F(Leaving, FinishedLocalMatchGoesStraightToTheLobby) {
    StartLocal(2);
    Seat(0).rank = 1;
    // Together with the rank above this stands for a finished match, the state in which there is
    // nothing left to save.
    IngameManager::Get().ownTurnPlayer = nullptr;  // no seat has the turn: the match is over
    Screen().ShowResultPopup();
    Step();
    ASSERT_TRUE(Click("GameTotalResultUI/Frame/Card/BtnOK"));
    // Checked before stepping on, while a save popup opened by the click would still be in view.
    EXPECT_FALSE(Shown("SaveGamePopup"));
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
}

class NoLobby : public MatchUIFixture {
public:
    // Leaves Scene_Lobby unregistered, so the match has no scene to return to and leaving it has
    // to ask the device to quit.
    NoLobby() : MatchUIFixture(false) {}
};

TEST_F(NoLobby, LeavingTheMatchQuits) {
    StartAI(2);
    Screen().LoadLobby();
    EXPECT_TRUE(doubles.device->QuitRequested());
}

// --- online panels -------------------------------------------------------------------------

class OnlinePanels : public MatchUIFixture {
public:
    // Fills in the mode, the room, the user's id and the players before the scene loads. Ids run
    // from 10 to 13 and the user's is 10, so seat 0 is the user and the others are opponents. The
    // cash of 3 is what the chance test later finds too little for a price of 5.
    void StartOnline(MULTI_GAMEMODE mode) {
        RoomManager::Get().m_gameMode = mode;
        IngameManager& im = IngameManager::Get();
        im.SetRoomInfo(IngameVariables::GameType::Online, 4);
        im.SetMyUserId(10);
        std::vector<Player> seats;
        for (int k = 0; k < 4; ++k) {
            Player p(10 + k);
            p.name = "U" + std::to_string(k);
            p.cash = 3;
            seats.push_back(p);
        }
        im.SetPlayers(std::move(seats));
        runtime->LoadScene("Scene_Stage_4player");
        Step(3);
    }
    OnlinePlayerUI& Online(int k) { return *Screen().onlineUiList[std::size_t(k)]; }
    // Takes the same zero-based k as Online, but the object names count from 1: k = 0 gives
    // Player_1.
    std::string OnlinePanel(int k) { return "OnlinePlayers/Player_" + std::to_string(k + 1) + "/Panel"; }
};

// The mode decides first and the price second. In the popular mode a price of -1 hides the button
// without disabling it, so a later price of 6 must show it again with the new label.
TEST_F(OnlinePanels, ChanceButtonOnlyInThePopularModeAndHiddenByPriceMinusOne) {
    StartOnline(MULTI_GAMEMODE::CLASSIC);
    EXPECT_TRUE(Shown(OnlinePanel(0)));
    EXPECT_FALSE(Shown(OnlinePanel(0) + "/BtnChance"));
    GoToLobby();
    StartOnline(MULTI_GAMEMODE::POPULAR);
    EXPECT_TRUE(Shown(OnlinePanel(0) + "/BtnChance"));
    Online(0).ChangeChancePrice(4);
    EXPECT_EQ(Label(OnlinePanel(0) + "/BtnChance/Label"), "x4");
    Online(0).ChangeChancePrice(-1);
    EXPECT_FALSE(Shown(OnlinePanel(0) + "/BtnChance"));
    Online(0).ChangeChancePrice(6);  // a later turn brings a price again
    EXPECT_TRUE(Shown(OnlinePanel(0) + "/BtnChance"));
    EXPECT_EQ(Label(OnlinePanel(0) + "/BtnChance/Label"), "x6");
}

bool Inside(const rt::Rect& inner, const rt::Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.w <= outer.x + outer.w + 0.01f && inner.y + inner.h <= outer.y + outer.h + 0.01f;
}

// The longest name a player can have, in the widest letter.
const std::string LongestName(24, 'W');

TEST_F(OnlinePanels, APopularPanelKeepsNameChanceButtonAndMarksApartAtTheLongestName) {
    runtime->SetTextMeasure([](const std::string& text, int size) {
        return 0.95f * float(size) * float(rt::InputField::CharacterCount(text));  // 'W' is this wide
    });
    StartOnline(MULTI_GAMEMODE::POPULAR);
    for (int k = 0; k < 4; ++k) {
        Online(k).TargetPlayer()->name = LongestName;
        // The name was written straight into the player, so the panel is told to refresh before it
        // is measured.
        Online(k).UpdateUI();
        const std::string panel = OnlinePanel(k);
        rt::GameObject* name = runtime->Find(panel + "/Name");
        const rt::Rect nameRect = name->ScreenRect();
        const rt::Label& label = *name->GetComponent<rt::Label>();
        const std::string shown = label.ShownText(nameRect.w);
        // Proves that the name really was cut; otherwise the width check below could pass because
        // the text was never too long.
        EXPECT_NE(shown, LongestName);
        EXPECT_LE(runtime->MeasureText(shown, label.FontSize()), nameRect.w);
        EXPECT_TRUE(Inside(nameRect, runtime->Find(panel)->ScreenRect()));
        for (const std::string other : {"/BtnChance", "/Coins", "/AutoPlay/BtnAuto", "/DicePos", "/Profile",
                                        "/Caution0", "/Caution4", "/TimeBar"}) {
            rt::GameObject* o = runtime->Find(panel + other);
            // Stops before a missing child is dereferenced on the next line.
            ASSERT_TRUE(o) << other;
            EXPECT_FALSE(Overlap(nameRect, o->ScreenRect())) << "panel " << k << ": name on " << other;
        }
        // The popular mode adds the chance button to a panel that already holds five marks, so
        // each mark is compared with it.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Overlap(runtime->Find(panel + "/Caution" + std::to_string(i))->ScreenRect(),
                                 runtime->Find(panel + "/BtnChance")->ScreenRect()));
        EXPECT_FALSE(Overlap(runtime->Find(panel + "/AutoPlay/BtnAuto")->ScreenRect(),
                             runtime->Find(panel + "/TimeBar")->ScreenRect()));
    }
}

// The six faces must lie inside the card and clear of Cancel, so that a tap meant to close the
// popup cannot pick a face. The question is compared with the first face alone.
TEST_F(OnlinePanels, TheChancePopupKeepsCancelOffTheFaces) {
    StartOnline(MULTI_GAMEMODE::POPULAR);
    Online(0).chancePopup->Show();
    Step();
    rt::GameObject& card = *Online(0).chancePopup->GetGameObject().FindDeep("Card");
    const rt::Rect cancel = card.Find("BtnCancel")->ScreenRect();
    EXPECT_TRUE(Inside(cancel, card.ScreenRect()));
    EXPECT_FALSE(Overlap(card.Find("Question")->ScreenRect(), card.Find("Btn_1")->ScreenRect()));
    for (int face = 1; face <= 6; ++face) {
        const rt::Rect r = card.Find("Btn_" + std::to_string(face))->ScreenRect();
        EXPECT_FALSE(Overlap(cancel, r)) << "face " << face;
        EXPECT_TRUE(Inside(r, card.ScreenRect())) << "face " << face;
    }
}

// Uses the order that hides and then restores the button in the popular mode: -1 followed by a
// real price.
TEST_F(OnlinePanels, ChanceNeverShowsInTheClassicModeWhateverThePrice) {
    StartOnline(MULTI_GAMEMODE::CLASSIC);
    Online(0).ChangeChancePrice(-1);
    Online(0).ChangeChancePrice(4);
    EXPECT_FALSE(Shown(OnlinePanel(0) + "/BtnChance"));
}

// The same roll is tried twice. With 3 crystals against a price of 5 it opens the alert, closes
// the chance popup and sends nothing; with exactly 5 it goes through, so the price may equal what
// the player has.
TEST_F(OnlinePanels, ChanceWithTooFewCrystalsShowsTheAlertAndSendsNothing) {
    StartOnline(MULTI_GAMEMODE::POPULAR);
    Player& me = *Online(0).TargetPlayer();
    me.ChangeState(IngameVariables::PlayerState::Rollable);
    ChanceUI& chance = *Online(0).chancePopup;
    chance.SetPrice(5);
    chance.Show();
    chance.OnClick_3();
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(Shown("MessageBox/Box"));
    EXPECT_NE(Label("MessageBox/Box/Card/Message").find("crystals"), std::string::npos);
    EXPECT_FALSE(chance.GetGameObject().ActiveSelf());

    me.cash = 5;
    // The refused try closed the popup, so it is opened again; the state is not set again and the
    // roll is still accepted.
    chance.Show();
    chance.OnClick_3();
    // The third face is sent as gauge 103, through the same message as a normal roll.
    EXPECT_EQ(server.sent, std::vector<std::string>{"DICE_ROLL 103"});
    EXPECT_EQ(me.State(), IngameVariables::PlayerState::RollDice);
}

// Seat 0 is the user, whose own picture must not open a profile. The expected name and id are read
// from the panel's target player and not written out, so the test does not depend on which player
// sits at panel 2.
TEST_F(OnlinePanels, ProfileOpensForOthersOnlyAndAddsABuddy) {
    StartOnline(MULTI_GAMEMODE::CLASSIC);
    Online(0).OnClick_Profile();
    EXPECT_FALSE(Shown("IngameProfileUI"));
    Online(2).OnClick_Profile();
    ASSERT_TRUE(Shown("IngameProfileUI"));
    EXPECT_EQ(Label("IngameProfileUI/Frame/Card/Name"), Online(2).TargetPlayer()->name);
    ASSERT_TRUE(Click("IngameProfileUI/Frame/Card/BtnAdd"));
    EXPECT_EQ(server.sent,
              std::vector<std::string>{"BUDDY " + std::to_string(Online(2).TargetPlayer()->userId)});
    EXPECT_FALSE(Shown("IngameProfileUI"));
}

// Repeats the longest-name check for the profile card, where the name must also stay clear of the
// flag, the close button and the title bar.
TEST_F(OnlinePanels, TheProfileCutsTheLongestNameClearOfThePictureAndCoins) {
    runtime->SetTextMeasure([](const std::string& text, int size) {
        return 0.95f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    StartOnline(MULTI_GAMEMODE::CLASSIC);
    Online(2).TargetPlayer()->name = LongestName;
    Online(2).OnClick_Profile();
    ASSERT_TRUE(Shown("IngameProfileUI"));
    const std::string card = "IngameProfileUI/Frame/Card";
    rt::GameObject* name = runtime->Find(card + "/Name");
    const rt::Label& label = *name->GetComponent<rt::Label>();
    EXPECT_LE(runtime->MeasureText(label.ShownText(name->Width()), label.FontSize()), name->Width());
    EXPECT_TRUE(Inside(name->ScreenRect(), runtime->Find(card)->ScreenRect()));
    for (const std::string other : {"/Profile", "/Flag", "/CoinIcon", "/Coins", "/BtnClose", "/TitleBar"})
        EXPECT_FALSE(Overlap(name->ScreenRect(), runtime->Find(card + other)->ScreenRect())) << other;
}

// The argument counts the marks left as they are, from the front: SetCaution(2) keeps marks 0 and
// 1 and gives marks 2 to 4 the caution colour. Pure red is chosen because its green part is 0, so
// the green channel alone tells the two groups apart.
TEST_F(OnlinePanels, TimeOutMarksColourTheUsedOnes) {
    StartOnline(MULTI_GAMEMODE::CLASSIC);
    OnlinePlayerUI& panel = Online(0);
    panel.cautionColor = rt::Color{1, 0, 0, 1};
    panel.SetCaution(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel.cautionSpriteArr[std::size_t(i)]->GetColor().g, i >= 2 ? 0.f : 1.f) << "mark " << i;
}

}  // namespace
