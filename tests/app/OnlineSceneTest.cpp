// The online match driver and the room popups with no server: the server's messages are handed to
// the receiver as the connection would, and the requests the client sends are heard as they leave.
#include <sstream>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/ClientApp.h"
#include "app/PlayLog.h"
#include "engine/BoardArea.h"
#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/IngamePacketManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "lobby/FriendManager.h"
#include "lobby/IFriendsInfoPartCom.h"
#include "lobby/UIPopup_FriendGameInvite.h"
#include "match_ui/DiceView.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/OnlinePlayerUI.h"
#include "match_ui/RoomManager.h"
#include "match_ui/UIPopup_Matching_MultiPlayer.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "protocol/GameMessages.h"
#include "protocol/RoomMessages.h"
#include "runtime/Test.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/SceneControlManager.h"
#include "shell/Table_BetMoney.h"
#include "ui/UIPopupHandler.h"

namespace {

constexpr int Me = 7;

class OnlineScene : public testing::Test {
protected:
    OnlineScene() : runtime(clienttest::OfflineLobby(dir.path)) {
        MainUserDataInfo::Get()->m_basicInfo.iUid = Me;
        MainUserDataInfo::Get()->m_basicInfo.iGameMoney = 1'000'000;
        RoomManager::Get().m_myInfo.iUid = Me;
        Channel_Sender::Get()->m_sentListener = [this](C2S id, const IXBinaryWritable& pkt) {
            if (const auto* choice = dynamic_cast<const CS_GAME_SELECT_MARKER*>(&pkt))
                chosen.push_back(choice->byMarkerIndex);
            if (const auto* next = dynamic_cast<const CS_GAME_TURN_NEXT*>(&pkt)) turnNext.push_back(*next);
            sent.push_back(id);
        };
    }

    // Handed over without a frame between, as messages read from one packet burst.
    template <class Msg>
    void Feed(const Msg& msg) {
        Channel_Receiver::Get()->HandlePacket(msg);
    }
    void Step(float seconds) { rt::Test::StepSeconds(*runtime, seconds); }
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.f) {
        for (float t = 0; t < seconds; t += rt::Test::Dt) {
            if (done()) return true;
            runtime->Step(rt::Test::Dt);
        }
        return done();
    }
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }

    // A room report: `uids` in seat order, hosted by the first.
    static SC_ROOM_INFO_SND Room(const std::vector<int>& uids, int maxPlayer = 4) {
        SC_ROOM_INFO_SND room;
        room.iRoomNumber = 55;
        room.byMaxPlayer = std::uint8_t(maxPlayer);
        room.iHostUid = uids.front();
        for (std::size_t k = 0; k < uids.size(); ++k) {
            USER_INFO_RECORD user;
            user.iUid = uids[k];
            user.szNickname = "P" + std::to_string(uids[k]);
            room.lstPlayers.push_back(user);
            MATCHINGROOM_USER_INFO seat;
            seat.iUid = uids[k];
            seat.byPlayerOrder = std::uint8_t(k);
            room.lstPlayerInfos.push_back(seat);
        }
        return room;
    }

    // By default four seats; the user has the second (order 1); the match scene is up and unlocked.
    void StartMatch(const std::vector<int>& uids = {8, Me, 9, 10}) {
        Feed(Room(uids, int(uids.size())));
        SC_ROOM_GAME_START start;
        start.iRoomNumber = 55;
        for (std::size_t k = 0; k < uids.size(); ++k) {
            INGAME_USER_ZONE_INFO zone;
            zone.byPlayerOrder = std::uint8_t(k);
            // Two seats sit across the board from each other.
            zone.byZoneIndex = std::uint8_t(uids.size() == 2 ? 2 * k + 1 : k + 1);
            start.zoneInfoList.push_back(zone);
        }
        Feed(start);
        ASSERT_TRUE(StepUntil([] {
            return IngameUIHandler::Get() && PlayerController::Exists() && PlayerController::Get().Me() &&
                   !IngamePacketManager::Get().isLock;
        }));
        ASSERT_EQ(PlayerController::Get().Me()->orderIndex, 1);
        sent.clear();
    }
    static Player& Seat(int order) { return *PlayerController::Get().GetPlayer(order); }
    static IngamePacketManager& Queue() { return IngamePacketManager::Get(); }
    static IngameManager& Im() { return IngameManager::Get(); }

    static SC_GAME_TURN_DICE_READY Ready(int order) {
        SC_GAME_TURN_DICE_READY r;
        r.byPlayerOrder = std::uint8_t(order);
        r.byWaitSec = 10;
        return r;
    }
    static SC_GAME_DICE_RESULT Rolled(int order, int eye, bool byServer = false) {
        SC_GAME_DICE_RESULT r;
        r.byPlayerOrder = std::uint8_t(order);
        r.byDiceEye = std::uint8_t(eye);
        r.isServerProc = byServer ? 1 : 0;
        return r;
    }
    // The seat's tokens 1..4 offered, those in `listed` selectable.
    static SC_GAME_SELECT_MARKER Offer(int order, const std::vector<int>& listed) {
        SC_GAME_SELECT_MARKER r;
        r.byPlayerOrder = std::uint8_t(order);
        r.byWaitSec = 10;
        for (int t = 1; t <= 4; ++t) {
            MARKER_INFO m;
            m.byMarkerIndex = std::uint8_t((order + 1) * 10 + t);
            m.enableSelect = std::find(listed.begin(), listed.end(), m.byMarkerIndex) != listed.end() ? 1 : 0;
            r.lstMarkers.push_back(m);
        }
        return r;
    }
    // The server's number of the start cell of `token`'s owner.
    static int StartCellCode(MarkerCom& token) {
        const CellCom* start = BoardManager::Instance()->Area(token.OwnPlayer()->ownArea)->startCell;
        for (int code = 100; code < 1000; ++code)
            if (Im().GetClientCell(code, &token) == start) return code;
        return 0;
    }
    int Count(C2S id) const { return int(std::count(sent.begin(), sent.end(), id)); }

    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<C2S> sent;
    std::vector<int> chosen;
    std::vector<CS_GAME_TURN_NEXT> turnNext;
};

// --- the match driver ---------------------------------------------------------------------------

TEST_F(OnlineScene, EventsOfOneFrameRunInOrderAndAnOtherSeatsMoveSendsNoChoice) {
    StartMatch();
    // Another seat's whole turn arrives at once.
    Feed(Ready(0));
    Feed(Rolled(0, 6));
    Feed(Offer(0, {11, 12}));
    MarkerCom* token = Im().GetClientMarker(11);
    ASSERT_NE(token, nullptr);
    const int start = StartCellCode(*token);
    ASSERT_NE(start, 0);
    SC_GAME_MARKER_MOVE move;
    move.byMarkerIndex = 11;
    move.sMapPosMove = std::int16_t(start);
    Feed(move);
    SC_GAME_TURN_FINISH finish;
    finish.byPlayerOrder = 0;
    finish.iCheckCode = 4242;
    Feed(finish);
    runtime->Step(rt::Test::Dt);
    // The roll holds the queue while the die is shown: the offer and the move wait behind it.
    EXPECT_EQ(Im().TurnPlayer(), &Seat(0));
    EXPECT_EQ(Queue().eventQueue.size(), 3u);
    EXPECT_EQ(token->OnCell(), token->SpawnCell());

    ASSERT_TRUE(StepUntil([&] { return !turnNext.empty(); }));
    EXPECT_EQ(Im().DiceValue(), 6);
    // Not the user's seat: its choice is the server's, and the token went where the server said.
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(token->isMoving());
    EXPECT_EQ(token->OnCell(), Im().GetClientCell(start, token));
    EXPECT_NE(token->OnCell(), token->SpawnCell());
    ASSERT_EQ(turnNext.size(), 1u);
    EXPECT_EQ(turnNext[0].byPlayerOrder, 0);
    EXPECT_EQ(turnNext[0].iCheckCode, 4242);
    EXPECT_TRUE(Queue().eventQueue.empty());
}

TEST_F(OnlineScene, ATimeOutRollIsTheServersAndShownOnlyAfterItsPause) {
    StartMatch();
    Feed(Ready(1));
    Step(0.1f);
    EXPECT_EQ(Im().TurnPlayer(), PlayerController::Get().Me());
    const int before = Im().DiceValue();
    Feed(Rolled(1, 4, true));
    Step(0.1f);
    EXPECT_NE(IngameUIHandler::Get()->hintLabel->Text().find("server rolls"), std::string::npos)
        << IngameUIHandler::Get()->hintLabel->Text();
    EXPECT_EQ(Im().DiceValue(), before);
    EXPECT_TRUE(Queue().isLock);
    Step(Queue().waitDiceRollingSec);
    EXPECT_EQ(Im().DiceValue(), 4);
    // The user's own tap asked for nothing: the roll was the server's.
    EXPECT_EQ(Count(C2S::CS_GAME_DICE_ROLL), 0);
}

// The server sends no notice of its own: an unplayed roll, a repeat call and a third six are read
// from the order of its messages, and shown only once the roll has been shown.
TEST_F(OnlineScene, AnUnplayedRollARepeatTurnAndAThirdSixAreNoticed) {
    StartMatch();
    const auto hint = [] { return IngameUIHandler::Get()->HintText(); };
    const auto finish = [](int order) {
        SC_GAME_TURN_FINISH f;
        f.byPlayerOrder = std::uint8_t(order);
        f.iCheckCode = 1;
        return f;
    };
    const auto played = [&](int order, int eye) {
        Feed(Ready(order));
        Feed(Rolled(order, eye));
        Feed(Offer(order, {(order + 1) * 10 + 1}));
        Feed(finish(order));
        ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    };

    Feed(Ready(0));
    Feed(Rolled(0, 3));
    Feed(finish(0));
    runtime->Step(rt::Test::Dt);
    EXPECT_EQ(hint().find("No token can move."), std::string::npos) << "shown before the die settled";
    ASSERT_TRUE(StepUntil([&] { return Queue().eventQueue.empty(); }));
    EXPECT_NE(hint().find("No token can move."), std::string::npos) << hint();

    // A played six, and the same seat is called again.
    played(2, 6);
    EXPECT_EQ(hint().find("Roll again!"), std::string::npos) << hint();
    Feed(Ready(2));
    Step(0.1f);
    EXPECT_NE(hint().find("Roll again!"), std::string::npos) << hint();
    Feed(Rolled(2, 6));
    Feed(Offer(2, {31}));
    Feed(finish(2));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    // The third six of the turn passes it unplayed.
    Feed(Ready(2));
    Feed(Rolled(2, 6));
    Feed(finish(2));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    EXPECT_NE(hint().find("Three sixes!"), std::string::npos) << hint();

    // The next seat's turn counts its sixes afresh: a six it cannot play is no third six.
    Feed(Ready(3));
    Feed(Rolled(3, 6));
    Feed(finish(3));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    EXPECT_NE(hint().find("No token can move."), std::string::npos) << hint();
}

TEST_F(OnlineScene, TheOnlyListedTokenIsSentOnItsOwnAndTwoWaitForATap) {
    StartMatch();
    Feed(Ready(1));
    Feed(Rolled(1, 6));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    Feed(Offer(1, {23}));
    Step(0.1f);
    EXPECT_EQ(chosen, std::vector<int>{23});
    for (MarkerCom* m : PlayerController::Get().Me()->markerList) EXPECT_FALSE(m->EnableSelect());

    // With a token out on the board the user picks: two listed wait for a tap.
    chosen.clear();
    MarkerCom* out = Im().GetClientMarker(21);
    ASSERT_NE(out, nullptr);
    out->SetOnCell(Im().GetClientCell(StartCellCode(*out), out));
    ASSERT_TRUE(out->isMovable());
    Feed(Offer(1, {21, 24}));
    Step(0.5f);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(out->EnableSelect());
    EXPECT_FALSE(Im().GetClientMarker(22)->EnableSelect());
    out->OnClick();
    EXPECT_EQ(chosen, std::vector<int>{21});
}

TEST_F(OnlineScene, InATwoSeatMatchTheHostsEventsReachTheHostsSeatNotAnEmptyOne) {
    StartMatch({8, Me});
    Feed(Ready(0));
    Feed(Rolled(0, 3));
    ASSERT_TRUE(StepUntil([&] { return Queue().eventQueue.empty() && !Queue().isLock; }));
    ASSERT_NE(Im().TurnPlayer(), nullptr);
    EXPECT_EQ(Im().TurnPlayer()->userId, 8);
    SC_GAME_PLAYER_FINISH finish;
    finish.byPlayerOrder = 0;
    finish.byRankOrder = 1;
    Feed(finish);
    Step(0.1f);
    const Player* host = nullptr;
    for (const auto& p : PlayerController::Get().playerList)
        if (p->userId == 8) host = p.get();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->finishData);
    EXPECT_EQ(host->finishData->byRankOrder, 1);
}

// Whose roll it is decides whether this screen invites a tap: another person's die is rolled on
// their own screen, so here it neither glows nor asks to be tapped.
struct RollInviteCase {
    int order;
    bool invited;
};
class OnlineRollInvite : public OnlineScene, public testing::WithParamInterface<RollInviteCase> {};

TEST_P(OnlineRollInvite, OnlyTheUsersOwnRollAsksForATap) {
    StartMatch();
    Feed(Ready(GetParam().order));
    Step(0.1f);
    ASSERT_EQ(Im().TurnPlayer(), &Seat(GetParam().order));
    ASSERT_TRUE(Im().TurnPlayer()->isRollable());
    IngameUIHandler& screen = *IngameUIHandler::Get();
    EXPECT_EQ(screen.diceUI->GetComponent<DiceView>()->TapInvited(), GetParam().invited);
    const std::string hint = screen.hintLabel->Text();
    EXPECT_EQ(hint.find("Tap the die") != std::string::npos, GetParam().invited) << hint;
    if (!GetParam().invited) {
        EXPECT_NE(hint.find("P8"), std::string::npos) << hint;
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, OnlineRollInvite,
                         testing::Values(RollInviteCase{1, true},     // the user's seat
                                         RollInviteCase{0, false}));  // another person's

// The places --log-play prints are where a pointer must go: a tap there rolls the user's die and
// chooses the listed token, as scripts driving the window rely on.
TEST_F(OnlineScene, ThePlayLogsPointsAreTheDieAndTheListedTokens) {
    StartMatch();
    auto tapAt = [&](std::istringstream& fields) {
        float x = 0, y = 0;
        fields >> x >> y;
        runtime->GetInput().Click(x, y);
        runtime->Step(rt::Test::Dt);
    };
    Feed(Ready(1));
    Step(0.1f);
    std::istringstream roll(PlayLog::TurnLine());
    std::string word, what;
    roll >> word >> what;
    ASSERT_EQ(what, "roll") << roll.str();
    tapAt(roll);
    EXPECT_EQ(Count(C2S::CS_GAME_DICE_ROLL), 1);

    Feed(Rolled(1, 6));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    MarkerCom* out = Im().GetClientMarker(21);
    ASSERT_NE(out, nullptr);
    out->SetOnCell(Im().GetClientCell(StartCellCode(*out), out));
    Feed(Offer(1, {21, 24}));
    Step(0.5f);
    std::istringstream choice(PlayLog::TurnLine());
    choice >> word >> what;
    ASSERT_EQ(what, "choose") << choice.str();
    tapAt(choice);
    ASSERT_EQ(chosen.size(), 1u) << choice.str();
    EXPECT_TRUE(chosen[0] == 21 || chosen[0] == 24) << chosen[0];
    EXPECT_EQ(PlayLog::TurnLine().rfind("turn choose", 0), std::string::npos);
}

// The user's own finish with a new level shows the level-up panel over the ranking; the same
// level shows the ranking alone.
struct LevelCase {
    int level;
    bool panel;
};
class OnlineLevelUp : public OnlineScene, public testing::WithParamInterface<LevelCase> {};

TEST_P(OnlineLevelUp, ShowsWithTheRankingOnlyForANewLevel) {
    MainUserDataInfo::Get()->m_level = 1;
    StartMatch({8, Me});
    SC_GAME_PLAYER_FINISH finish;
    finish.byPlayerOrder = 1;
    finish.byRankOrder = 1;
    finish.iRewardExp = 100;
    finish.sLevel = std::int16_t(GetParam().level);
    Feed(finish);
    Feed(SC_GAME_OVER{});
    ASSERT_TRUE(StepUntil([] { return IngameUIHandler::Get()->MatchOver(); }));
    Step(0.5f);
    EXPECT_TRUE(Shown("GameTotalResultUI"));
    EXPECT_EQ(Shown("UIPopup_LevelUp"), GetParam().panel);
    EXPECT_EQ(MainUserDataInfo::Get()->m_level, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, OnlineLevelUp,
                         testing::Values(LevelCase{2, true},     // one level up
                                         LevelCase{1, false}));  // the same level

// --- the room popups ----------------------------------------------------------------------------

// A stake table of `rows` rows staking 100, 200, ...; 0 keeps the packaged table.
struct StakeCase {
    int rows;
    int lastStake;
};

class StakeBounds : public OnlineScene, public testing::WithParamInterface<StakeCase> {};

TEST_P(StakeBounds, MinusAndPlusStopAtTheTablesFirstAndLastRows) {
    const StakeCase& c = GetParam();
    int rows = c.rows;
    if (rows > 0) {
        std::string csv = "Index,BetMoney,Reward_4_1,Reward_4_2,Reward_2_1\nint\nnote\n";
        for (int k = 0; k < rows; ++k)
            csv += std::to_string(k) + "," + std::to_string((k + 1) * 100) + ",1,1,1\n";
        Table_BetMoney::Get()->LoadTableData(
            std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
        RoomManager::Get().m_betMoneyInfo.reset();
    } else {
        rows = int(Table_BetMoney::Get()->GetBetMoneyList().size());
    }
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDGAME_STEP_01);
    rt::Test::StepFrames(*runtime, 2);
    const std::string minus = "UIPopup_FriendGameStep01/Card/PanelCreate/BtnMinus";
    const std::string plus = "UIPopup_FriendGameStep01/Card/PanelCreate/BtnPlus";
    while (Shown(minus)) ASSERT_TRUE(rt::Test::Click(*runtime, minus));
    EXPECT_EQ(RoomManager::Get().GetBetMoneyInfo().Index, 0);
    EXPECT_EQ(Shown(plus), rows > 1);
    int steps = 0;
    while (Shown(plus) && steps < 50) {
        ASSERT_TRUE(rt::Test::Click(*runtime, plus));
        ++steps;
        EXPECT_TRUE(Shown(minus));
    }
    EXPECT_EQ(steps, rows - 1);
    EXPECT_EQ(RoomManager::Get().GetBetMoneyInfo().Index, rows - 1);
    EXPECT_EQ(RoomManager::Get().GetBetMoneyInfo().BetMoney, c.lastStake);
}

INSTANTIATE_TEST_SUITE_P(Tables, StakeBounds,
                         testing::Values(StakeCase{0, 1'000'000},  // the packaged twelve rows
                                         StakeCase{1, 100}, StakeCase{3, 300}, StakeCase{15, 1500}));

// Matching can be cancelled for as long as it runs, not only at its start.
TEST_F(OnlineScene, TheWaitingRoomsBackButtonLastsAsLongAsTheWait) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::MATCHING_MULTIPLAYER);
    const std::string back = "UIPopup_Matching_MultiPlayer/Card/BtnBack";
    Step(65.2f);
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIPopup_Matching_MultiPlayer/Card/WaitTime"), "01 : 05");
    ASSERT_TRUE(rt::Test::Click(*runtime, back));
    EXPECT_EQ(Count(C2S::CS_ROOM_EXIT_REQ), 1);
    SC_ROOM_MATCH_EXIT_RES left;
    Feed(left);
    Step(0.1f);
    EXPECT_FALSE(Shown("UIPopup_Matching_MultiPlayer"));
}

// The switches show the stored options and change them, and the next waiting room shows the change.
TEST_F(OnlineScene, TheWaitingRoomsSwitchesTurnMusicAndEffectsOffAndOn) {
    OptionManager& options = *OptionManager::Get();
    options.SetBGMSoundOption(true);
    options.SetEffectSoundOption(false);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::MATCHING_MULTIPLAYER);
    Step(0.1f);
    const std::string card = "UIPopup_Matching_MultiPlayer/Card/";
    EXPECT_FALSE(Shown(card + "BtnMusic/Mute"));
    EXPECT_TRUE(Shown(card + "BtnEffects/Mute"));

    ASSERT_TRUE(rt::Test::Click(*runtime, card + "BtnMusic"));
    ASSERT_TRUE(rt::Test::Click(*runtime, card + "BtnEffects"));
    EXPECT_FALSE(options.GetBGMSoundOption());
    EXPECT_TRUE(options.GetEffectSoundOption());
    EXPECT_TRUE(Shown(card + "BtnMusic/Mute"));
    EXPECT_FALSE(Shown(card + "BtnEffects/Mute"));

    UIPopupHandler::Get()->ClosePopup(POPUP_TYPE::MATCHING_MULTIPLAYER);
    options.SetEffectSoundOption(false);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::MATCHING_MULTIPLAYER);
    Step(0.1f);
    EXPECT_TRUE(Shown(card + "BtnMusic/Mute"));
    EXPECT_TRUE(Shown(card + "BtnEffects/Mute"));
}

TEST_F(OnlineScene, PlayIsTheHostsOnlyOnceSomeoneJoined) {
    const std::string play = "UIPopup_FriendGameStep02/Card/BtnPlay";
    Feed(Room({Me}));
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDGAME_STEP_02);
    Step(0.1f);
    EXPECT_FALSE(Shown(play));
    Feed(Room({Me, 8}));
    Step(0.1f);
    EXPECT_TRUE(Shown(play));
    ASSERT_TRUE(rt::Test::Click(*runtime, play));
    EXPECT_EQ(Count(C2S::CS_ROOM_GAME_START_REQ), 1);
    // A guest never starts, with or without company.
    Feed(Room({8, Me}));
    Step(0.1f);
    EXPECT_FALSE(Shown(play));
    Feed(Room({8, Me, 9}));
    Step(0.1f);
    EXPECT_FALSE(Shown(play));
    EXPECT_FALSE(Shown("UIPopup_FriendGameStep02/Card/Other_2/BtnInvite"));
    EXPECT_TRUE(Shown("UIPopup_FriendGameStep02/Card/Other_3/BtnInvite"));
}

// --- a friend room's stake and prize -------------------------------------------------------------

RANK_REWARD_INFO Prize(int rank, int coins) {
    RANK_REWARD_INFO r;
    r.byRankOrder = std::uint8_t(rank);
    r.iRewardGameMoney = coins;
    return r;
}

// The joiner's entry fee is the room's, drawn when its report arrives; the joiner's own choices
// stay for their next match.
TEST_F(OnlineScene, AJoinedRoomShowsItsOwnStakeAndKeepsTheJoinersChoices) {
    RoomManager& room = RoomManager::Get();
    room.m_betMoneyInfo = *Table_BetMoney::Get()->GetBetMoneyInfo(0);
    room.m_gameMode = MULTI_GAMEMODE::CLASSIC;
    const auto* stake = Table_BetMoney::Get()->GetBetMoneyInfo(3);
    ASSERT_NE(stake, nullptr);
    Feed(SC_ROOM_JOIN_RES{});
    Step(0.1f);
    const std::string entry = "UIPopup_FriendGameStep02/Card/EntryAmount";
    const std::string prize = "UIPopup_FriendGameStep02/Card/PrizeMoney";
    ASSERT_TRUE(Shown("UIPopup_FriendGameStep02"));
    EXPECT_EQ(rt::Test::LabelText(*runtime, entry), "") << "the joiner's own stake is not the room's";

    SC_ROOM_INFO_SND report = Room({8, Me});
    report.iBetIndex = stake->Index;
    report.byGameMode = 1;
    report.lstRewards = {Prize(1, stake->Reward_2_1)};
    Feed(report);
    Step(0.1f);
    EXPECT_EQ(rt::Test::LabelText(*runtime, entry), "Entry fee: " + ui::Money(stake->BetMoney) + " coins");
    // Two in the room: the two-player prize, whatever the room's seat count.
    EXPECT_EQ(rt::Test::LabelText(*runtime, prize), "1st place wins " + ui::Money(stake->Reward_2_1));
    report = Room({8, Me, 9});
    report.iBetIndex = stake->Index;
    report.byGameMode = 1;
    report.lstRewards = {Prize(1, stake->Reward_4_1), Prize(2, stake->Reward_4_2)};
    Feed(report);
    Step(0.1f);
    EXPECT_EQ(rt::Test::LabelText(*runtime, prize), "1st place wins " + ui::Money(stake->Reward_4_1));

    EXPECT_EQ(room.GetBetMoneyInfo().Index, 0);
    EXPECT_EQ(room.m_gameMode, MULTI_GAMEMODE::CLASSIC);
    EXPECT_EQ(room.RoomGameMode(), MULTI_GAMEMODE::POPULAR);
    // Once out of the room, its stake no longer shows anywhere.
    Feed(SC_ROOM_MATCH_EXIT_RES{});
    EXPECT_EQ(room.RoomBetMoneyInfo().Index, 0);
    EXPECT_EQ(room.RoomGameMode(), MULTI_GAMEMODE::CLASSIC);
}

// Before the room exists the set-up cannot know who will come: it says what each size pays.
TEST_F(OnlineScene, TheFriendRoomSetUpShowsThePrizeForTwoAndForMore) {
    RoomManager::Get().m_maxPlayer = 4;
    RoomManager::Get().m_betMoneyInfo = *Table_BetMoney::Get()->GetBetMoneyInfo(0);
    const auto& bet = *Table_BetMoney::Get()->GetBetMoneyInfo(0);
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDGAME_STEP_01);
    rt::Test::StepFrames(*runtime, 2);
    EXPECT_EQ(rt::Test::LabelText(*runtime, "UIPopup_FriendGameStep01/Card/PanelCreate/RewardMoney"),
              "1st place: " + ui::Money(bet.Reward_2_1) + " (2 players), " +
                  ui::Money(bet.Reward_4_1 * 3 / 4) + " (3), " + ui::Money(bet.Reward_4_1) + " (4)");
}

// A refused start takes everyone out of the room on the server: every screen closes its room popup
// and says why. A late Play in a room whose match runs closes nothing.
struct StartRefusal {
    POPUP_TYPE popup;
    std::string path;
    int code;
    bool closes;
};
class RefusedStart : public OnlineScene, public testing::WithParamInterface<StartRefusal> {};

TEST_P(RefusedStart, TheRoomPopupFollowsWhatTheServerKept) {
    const StartRefusal& c = GetParam();
    Feed(Room({Me, 8}));
    UIPopupHandler::Get()->OpenPopup(c.popup);
    Step(0.1f);
    SC_ROOM_GAME_START_ERR refused;
    refused.sErrorCode = std::int16_t(c.code);
    Feed(refused);
    Step(0.1f);
    EXPECT_EQ(Shown(c.path), !c.closes);
    EXPECT_EQ(Shown("MessageBox/Box"), c.closes);
    if (c.closes) {
        // Free to make or join again: the next room's popup shows no stale room.
        EXPECT_FALSE(RoomManager::Get().m_roomBetMoneyInfo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RefusedStart,
    testing::Values(StartRefusal{POPUP_TYPE::FRIENDGAME_STEP_02, "UIPopup_FriendGameStep02", 50, true},
                    StartRefusal{POPUP_TYPE::FRIENDGAME_STEP_02, "UIPopup_FriendGameStep02", 51, true},
                    StartRefusal{POPUP_TYPE::FRIENDGAME_STEP_02, "UIPopup_FriendGameStep02", 47, false},
                    StartRefusal{POPUP_TYPE::MATCHING_MULTIPLAYER, "UIPopup_Matching_MultiPlayer", 51,
                                 true}));

// --- leaving as the room starts -------------------------------------------------------------------

// Back tapped in the waiting room while the server started it: the exit's answer decides. Taken
// (0), the user is back in the lobby with nothing of the match left; refused, the match goes on.
struct BackCase {
    int answer;
    bool afterStart;  // tapped once the start was read, before the match scene loaded
};
class BackAcrossTheStart : public OnlineScene, public testing::WithParamInterface<BackCase> {};

TEST_P(BackAcrossTheStart, TheExitsAnswerDecidesWhereTheUserIs) {
    const bool taken = GetParam().answer == 0;
    const std::string back = "UIPopup_Matching_MultiPlayer/Card/BtnBack";
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::MATCHING_MULTIPLAYER);
    Step(0.1f);
    if (GetParam().afterStart) {
        Feed(Room({8, Me, 9, 10}));
        SC_ROOM_GAME_START start;
        for (int k = 0; k < 4; ++k) {
            INGAME_USER_ZONE_INFO zone;
            zone.byPlayerOrder = std::uint8_t(k);
            zone.byZoneIndex = std::uint8_t(k + 1);
            start.zoneInfoList.push_back(zone);
        }
        Feed(start);
        RoomManager::Get().m_exitRequested = false;
        UIPopupHandler::Get()
            ->GetPopup<UIPopup_Matching_MultiPlayer>(POPUP_TYPE::MATCHING_MULTIPLAYER)
            ->OnClick_Back();
        ASSERT_TRUE(StepUntil([] { return IngameUIHandler::Get() && PlayerController::Exists(); }));
    } else {
        ASSERT_TRUE(rt::Test::Click(*runtime, back));
        ASSERT_NO_FATAL_FAILURE(StartMatch());
    }
    SC_ROOM_MATCH_EXIT_RES answer;
    answer.sErrorCode = std::int16_t(GetParam().answer);
    Feed(answer);
    if (taken) {
        ASSERT_TRUE(StepUntil(
            [] { return SceneControlManager::Get().CurrentSceneType() == SCENE_TYPE::Scene_Lobby; }));
        EXPECT_FALSE(PlayerController::Exists());
        EXPECT_TRUE(Queue().eventQueue.empty());
        EXPECT_FALSE(RoomManager::Get().m_exitRequested);
        return;
    }
    Step(0.5f);
    ASSERT_TRUE(IngameUIHandler::Get());
    Feed(Ready(1));
    Step(0.1f);
    EXPECT_EQ(Im().TurnPlayer(), PlayerController::Get().Me());
}

INSTANTIATE_TEST_SUITE_P(Answers, BackAcrossTheStart,
                         testing::Values(BackCase{0, false}, BackCase{0, true}, BackCase{47, false}));

// --- rejoins ------------------------------------------------------------------------------------

// The match ended between the rejoin record and the request: the refusal puts the queue back and
// forgets the record, and the next match's turns arrive.
TEST_F(OnlineScene, ARefusedRejoinLeavesNoIgnoringQueueAndNoRecord) {
    SC_ROOM_REJOIN_INFO record;
    record.iRoomNumber = 55;
    MainUserDataInfo::Get()->SetRejoinInfo(record);
    Channel_Sender::Get()->ROOM_PLAY_INFO_ALL();
    ASSERT_TRUE(Queue().isIgnore);
    // Another refusal is not the rejoin's answer.
    SC_PACK_ERROR_CODE other;
    other.sErrorCode = 61;
    Feed(other);
    EXPECT_TRUE(Queue().isIgnore);
    SC_PACK_ERROR_CODE refused;
    refused.sErrorCode = 60;
    Feed(refused);
    EXPECT_FALSE(Queue().isIgnore);
    EXPECT_FALSE(MainUserDataInfo::Get()->isRejoin());
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Feed(Ready(1));
    Step(0.1f);
    EXPECT_EQ(Im().TurnPlayer(), PlayerController::Get().Me());
    EXPECT_TRUE(Im().TurnPlayer()->isRollable());
}

// Seats already home when the user rejoins show their ranks and badges, in the order the record
// lists them; seats that gave up show as given up.
TEST_F(OnlineScene, ARejoinShowsTheRanksOfSeatsAlreadyHome) {
    Feed(Room({8, Me, 9, 10}));
    SC_ROOM_REJOIN_INFO record;
    record.iRoomNumber = 55;
    MainUserDataInfo::Get()->SetRejoinInfo(record);
    Channel_Sender::Get()->ROOM_PLAY_INFO_ALL();
    SC_ROOM_PLAY_INFO info;
    info.iRoomNumber = 55;
    const int states[] = {1, 0, 2, 1};  // finished, playing, given up, finished
    for (int k = 0; k < 4; ++k) {
        ROOM_PLAYER_INFO p;
        p.byPlayerOrder = std::uint8_t(k);
        p.byPlayerState = std::uint8_t(states[k]);
        p.byTimeOverPoint = 3;
        info.lstPlayerInfo.push_back(p);
        INGAME_USER_ZONE_INFO zone;
        zone.byPlayerOrder = std::uint8_t(k);
        zone.byZoneIndex = std::uint8_t(k + 1);
        info.zoneInfoList.push_back(zone);
    }
    Feed(info);
    ASSERT_TRUE(StepUntil([] {
        return IngameUIHandler::Get() && PlayerController::Exists() && !IngamePacketManager::Get().isLock;
    }));
    EXPECT_FALSE(MainUserDataInfo::Get()->isRejoin());
    EXPECT_EQ(Seat(0).rank, 1);
    EXPECT_EQ(Seat(3).rank, 2);
    EXPECT_TRUE(Seat(0).isPlayEnd());
    EXPECT_TRUE(Seat(3).isPlayEnd());
    EXPECT_EQ(Seat(1).rank, 0);
    EXPECT_EQ(Seat(2).State(), IngameVariables::PlayerState::GiveUp);
    EXPECT_EQ(BoardManager::Instance()->Area(Seat(0).ownArea)->rank, 1);
    EXPECT_EQ(BoardManager::Instance()->Area(Seat(3).ownArea)->rank, 2);
    EXPECT_EQ(IngameUIHandler::Get()->GetSeatResult(Seat(3)).rank, 2);
}

// --- the token choice and the queue --------------------------------------------------------------

// A refused choice offers the same tokens again; the user chooses again.
TEST_F(OnlineScene, ARefusedChoiceCanBeMadeAgain) {
    StartMatch();
    Feed(Ready(1));
    Feed(Rolled(1, 6));
    ASSERT_TRUE(StepUntil([&] { return !Queue().isLock && Queue().eventQueue.empty(); }));
    MarkerCom* out = Im().GetClientMarker(21);
    out->SetOnCell(Im().GetClientCell(StartCellCode(*out), out));
    Feed(Offer(1, {21, 24}));
    Step(0.2f);
    out->OnClick();
    ASSERT_EQ(chosen, std::vector<int>{21});
    EXPECT_FALSE(out->EnableSelect());
    Feed(SC_GAME_SELECT_MARKER_ERR{});
    Step(0.1f);
    EXPECT_TRUE(out->EnableSelect());
    EXPECT_TRUE(Im().GetClientMarker(24)->EnableSelect());
    EXPECT_FALSE(Im().GetClientMarker(22)->EnableSelect());
    Im().GetClientMarker(24)->OnClick();
    EXPECT_EQ(chosen, (std::vector<int>{21, 24}));
}

// A turn finish and a turn dice ready behind a move: the finish runs as the token stops, the next
// turn starts one frame later.
TEST_F(OnlineScene, TheTurnAfterAMoveStartsTheFrameAfterItsFinish) {
    StartMatch();
    Feed(Ready(0));
    Feed(Rolled(0, 6));
    Feed(Offer(0, {11}));
    MarkerCom* token = Im().GetClientMarker(11);
    SC_GAME_MARKER_MOVE move;
    move.byMarkerIndex = 11;
    move.sMapPosMove = std::int16_t(StartCellCode(*token));
    Feed(move);
    SC_GAME_TURN_FINISH finish;
    finish.byPlayerOrder = 0;
    Feed(finish);
    Feed(Ready(2));
    bool sawFinishFrame = false;
    for (int frame = 0; frame < 2000 && Im().TurnPlayer() != &Seat(2); ++frame) {
        runtime->Step(rt::Test::Dt);
        if (!turnNext.empty() && !sawFinishFrame) {
            sawFinishFrame = true;
            EXPECT_EQ(Im().TurnPlayer(), &Seat(0)) << "the next turn ran in the finish's frame";
            EXPECT_EQ(Queue().eventQueue.size(), 1u);
        }
    }
    EXPECT_TRUE(sawFinishFrame);
    EXPECT_EQ(Im().TurnPlayer(), &Seat(2));
}

// --- time-outs ------------------------------------------------------------------------------------

// The panel says how many time-outs the seat may still have; the user is warned before the last.
TEST_F(OnlineScene, ThePanelCountsTheChancesLeftAndWarnsBeforeTheLast) {
    StartMatch();
    OnlinePlayerUI* mine = IngameUIHandler::Get()->OnlinePanelOfUser(Me);
    OnlinePlayerUI* other = IngameUIHandler::Get()->OnlinePanelOfUser(8);
    ASSERT_TRUE(mine && other);
    EXPECT_EQ(mine->chancesLabel->Text(), "");
    const auto lost = [&](int order, int remain) {
        SC_GAME_WAIT_POINT_DEC dec;
        dec.byPlayerOrder = std::uint8_t(order);
        dec.byRemainPoint = std::uint8_t(remain);
        Feed(dec);
        Step(0.1f);
    };
    lost(1, 2);
    EXPECT_EQ(mine->chancesLabel->Text(), "2 chances left");
    EXPECT_EQ(IngameUIHandler::Get()->HintText().find("Last chance"), std::string::npos);
    lost(0, 1);
    EXPECT_EQ(other->chancesLabel->Text(), "Last chance!");
    EXPECT_EQ(IngameUIHandler::Get()->HintText().find("Last chance"), std::string::npos)
        << "another seat's last chance is not the user's warning";
    lost(1, 1);
    EXPECT_EQ(mine->chancesLabel->Text(), "Last chance!");
    EXPECT_NE(IngameUIHandler::Get()->HintText().find("miss one more turn"), std::string::npos)
        << IngameUIHandler::Get()->HintText();
    // The server's roll for the missed turn comes right after: the warning stays.
    Feed(Ready(1));
    Feed(Rolled(1, 4, true));
    Step(1.f);
    EXPECT_NE(IngameUIHandler::Get()->HintText().find("miss one more turn"), std::string::npos)
        << IngameUIHandler::Get()->HintText();
}

// --- leaving --------------------------------------------------------------------------------------

TEST_F(OnlineScene, LeavingAnOnlineMatchSaysTheRoomsStakeIsLost) {
    RoomManager::Get().m_betMoneyInfo = *Table_BetMoney::Get()->GetBetMoneyInfo(1);
    StartMatch();
    IngameUIHandler::Get()->GoToLobby();
    Step(0.1f);
    ASSERT_TRUE(Shown("UIPopup_ExitGameAD"));
    const std::string text = rt::Test::LabelText(*runtime, "UIPopup_ExitGameAD/Card/Message");
    // The room's stake (the report's row 0), not the user's last choice.
    EXPECT_NE(
        text.find("lose your stake of " + ui::Money(Table_BetMoney::Get()->GetBetMoneyInfo(0)->BetMoney)),
        std::string::npos)
        << text;
}

// --- the mode guide and the invite popup -------------------------------------------------------

TEST_F(OnlineScene, TheModePopupsGuideButtonOpensTheGuideOverIt) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::MATCHING_MULTIMODE);
    Step(0.1f);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Matching_MultiMode/Card/BtnGuide"));
    Step(0.1f);
    EXPECT_TRUE(Shown("UIPopup_MultiModeGuide"));
    EXPECT_TRUE(Shown("UIPopup_Matching_MultiMode"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_MultiModeGuide/Card/BtnOkay"));
    EXPECT_FALSE(Shown("UIPopup_MultiModeGuide"));
    EXPECT_TRUE(Shown("UIPopup_Matching_MultiMode"));
}

TEST_F(OnlineScene, TheFriendRoomInvitesFromItsOwnPopupWithTabs) {
    Feed(Room({Me}));
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::FRIENDGAME_STEP_02);
    Step(0.1f);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_FriendGameStep02/Card/Other_1/BtnInvite"));
    ASSERT_TRUE(StepUntil([&] { return !Shown("Loading/LoadingLarge"); }));
    EXPECT_TRUE(Shown("UIPopup_FriendGameInvite"));
    EXPECT_FALSE(Shown("UIPopup_FriendsInfo"));
    const std::string card = "UIPopup_FriendGameInvite/Card/";
    EXPECT_TRUE(Shown(card + "Buddies"));
    EXPECT_FALSE(Shown(card + "FaceBook"));
    ASSERT_TRUE(rt::Test::Click(*runtime, card + "TabFaceBook"));
    ASSERT_TRUE(StepUntil([&] { return !Shown("Loading/LoadingLarge"); }));
    EXPECT_TRUE(Shown(card + "FaceBook"));
    EXPECT_FALSE(Shown(card + "Buddies"));
    // The index past the last tab is no tab.
    auto* invite = UIPopupHandler::Get()->GetPopup<UIPopup_FriendGameInvite>(POPUP_TYPE::FRIENDGAME_INVITE);
    ASSERT_NE(invite, nullptr);
    invite->OnClick_TabPartCom(4);
    EXPECT_TRUE(Shown(card + "FaceBook"));
    // A changed buddy list reloads the buddies tab.
    invite->m_partComList[std::size_t(FRIENDSINFO_TYPE::BUDDIES)]->m_dirtyInfo = false;
    FriendManager::Get()->BuddyInfoListDone();
    EXPECT_TRUE(invite->m_partComList[std::size_t(FRIENDSINFO_TYPE::BUDDIES)]->m_dirtyInfo);
    ASSERT_TRUE(rt::Test::Click(*runtime, card + "BtnClose"));
    EXPECT_FALSE(Shown("UIPopup_FriendGameInvite"));
    EXPECT_TRUE(Shown("UIPopup_FriendGameStep02"));
}

}  // namespace
