/*
 * Saves matches at awkward moments, restarts the runtime and checks what comes back. A save
 * consists of an entry in one list and a game record under a key made from the entry's saveDate;
 * the tests read both through SaveManager or as raw text from the preferences. Restart() keeps the
 * stored text but drops everything in memory, so what is found afterwards was really written.
 * Later tests store hand-made or damaged text and let writes fail, to show that entry and record
 * stay in step.
 */
#include "MatchFixture.h"

#include <functional>

#include "engine/SaveJson.h"

namespace {

using MarkerState = MarkerCom::MarkerState;
using PlayerState = IngameVariables::PlayerState;

class SavedGames : public MatchFixture {
public:
    SavedGames() { FixClock(1551805449); }  // Tue, 05 Mar 2019 17:04:09 UTC
    // The clock reads now at each call and stands still until FixClock() is called again. It is
    // installed on the manager that exists at this moment.
    void FixClock(std::time_t t) {
        now = t;
        SaveManager::Get().SetClock([this] { return now; });
    }
    // The new runtime comes with a new SaveManager, which needs the clock again. now belongs to
    // the fixture and carries over.
    void Restart() {
        MatchFixture::Restart();
        FixClock(now);
    }
    std::string Stored(std::string_view key) { return doubles.preferences->GetString(key); }
    std::vector<SaveDataFormat> List() { return SaveManager::Get().LoadSaveDataList(); }
    std::time_t now = 0;
};

TEST_F(SavedGames, SavingTwiceGivesTwoEntriesNewestFirst) {
    StartLocal(4);
    ASSERT_TRUE(SaveManager::Get().SaveGame("first"));
    // A minute later, so that the two dates differ by themselves and the order is clear.
    FixClock(now + 60);
    ASSERT_TRUE(SaveManager::Get().SaveGame("second"));
    Restart();
    const auto list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].saveName, "second");
    EXPECT_EQ(list[1].saveName, "first");
    EXPECT_EQ(list[0].PlayedSeatCount(), 4);
    EXPECT_TRUE(doubles.preferences->HasKey(SaveManager::GameDataKey(list[0].saveDate)));
    EXPECT_TRUE(doubles.preferences->HasKey(SaveManager::GameDataKey(list[1].saveDate)));
}

TEST_F(SavedGames, RecordsAreWrittenWithTheirMembersInOrder) {
    StartLocal(2);
    ASSERT_TRUE(SaveManager::Get().SaveGame("two"));
    const std::string list = Stored("SavedRoomInfoData");
    // rfind with position 0 checks the beginning of the text, which fixes the order of the members
    // as well as their values.
    EXPECT_EQ(list.rfind("[{\"saveName\":\"two\",\"saveDate\":\"", 0), 0u) << list;
    EXPECT_NE(list.find("\"playerList\":[{\"userId\":0,\"name\":\"\",\"colorIndex\":0},{\"userId\":-1,"),
              std::string::npos)
        << list;
    const auto date = List()[0].saveDate;
    // Only the length is compared, which leaves the day and hour that were printed open.
    EXPECT_EQ(date.size(), std::string("Tue, 05 Mar 2019 17:04:09").size());
    const std::string record = Stored("SavedInGameData_" + date);
    // The record begins with the room, then the seats. The first seat has the turn and its first
    // token is still in the yard, at cell 0 of its own area.
    EXPECT_EQ(
        record.rfind("{\"roomInfo\":{\"type\":1,\"playerCount\":2,\"loadGame\":false,\"loadGameIndex\":0},"
                     "\"playerList\":[{\"userId\":0,\"listIndex\":0,\"colorIndex\":0,\"goalInMarkerCount\":0,"
                     "\"rank\":0,\"isAI\":false,\"ownArea\":1,\"state\":1,\"markerList\":[{\"state\":0,"
                     "\"markerIndex\":1,\"onCellArea\":1,\"onCellIndex\":0}",
                     0),
        0u)
        << record;
    EXPECT_NE(record.find("\"ownTurnUserId\":0}"), std::string::npos);
    // A two-player save holds three seat records: player, empty, player.
    auto game = GameDataFormat::FromText(record);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->playerList.size(), 3u);
    // The empty seat keeps its place in the list with id -1 and no tokens, so the second player
    // stays at position 2.
    EXPECT_EQ(game->playerList[1].userId, -1);
    EXPECT_TRUE(game->playerList[1].markerList.empty());
}

TEST_F(SavedGames, TwoSavesWithinOneSecondKeepTwoRecords) {
    StartLocal(4);
    Place(0, 1, 2, 3);
    ASSERT_TRUE(SaveManager::Get().SaveGame("a"));
    Place(0, 1, 2, 6);
    ASSERT_TRUE(SaveManager::Get().SaveGame("b"));
    const auto list = List();
    ASSERT_EQ(list.size(), 2u);
    // The clock has not moved between the saves. Equal dates would give equal record keys, and the
    // second save would overwrite the first.
    ASSERT_NE(list[0].saveDate, list[1].saveDate);
    // The list is newest first, so "a" is the second entry.
    auto a = SaveManager::Get().LoadGameData(list[1].saveDate);
    auto b = SaveManager::Get().LoadGameData(list[0].saveDate);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->playerList[0].markerList[0].onCellIndex, 3);
    EXPECT_EQ(b->playerList[0].markerList[0].onCellIndex, 6);
    // Deleting one keeps the other.
    SaveManager::Get().DeleteSaveData(list[0]);
    EXPECT_EQ(List().size(), 1u);
    // The surviving record must still be readable, not just listed.
    EXPECT_TRUE(SaveManager::Get().LoadGameData(list[1].saveDate));
    EXPECT_FALSE(doubles.preferences->HasKey(SaveManager::GameDataKey(list[0].saveDate)));
}

TEST_F(SavedGames, OldEntriesSharingOneRecordKeepItUntilTheLastIsDeleted) {
    const std::string date = "Tue, 05 Mar 2019 17:04:09";
    StartLocal(4);
    ASSERT_TRUE(SaveManager::Get().SaveGame("x"));
    // Borrows the text of a real save, so the shared record below is one that loads.
    const std::string record = Stored(SaveManager::GameDataKey(List()[0].saveDate));
    Restart();
    // Both entries carry the same date and therefore point to the same record key.
    doubles.preferences->SetString("SavedRoomInfoData", "[{\"saveName\":\"b\",\"saveDate\":\"" + date +
                                                            "\",\"playerList\":[]},"
                                                            "{\"saveName\":\"a\",\"saveDate\":\"" +
                                                            date + "\",\"playerList\":[]}]");
    doubles.preferences->SetString(SaveManager::GameDataKey(date), record);
    auto list = List();
    ASSERT_EQ(list.size(), 2u);
    // The other entry still needs the record, so only the list changes. The second delete removes
    // the last user of the record and the record with it.
    SaveManager::Get().DeleteSaveData(list[0]);
    EXPECT_TRUE(SaveManager::Get().LoadGameData(date));
    SaveManager::Get().DeleteSaveData(list[1]);
    EXPECT_FALSE(doubles.preferences->HasKey(SaveManager::GameDataKey(date)));
    EXPECT_TRUE(List().empty());
    // An emptied list is stored as an empty array; its key is not removed.
    EXPECT_EQ(Stored("SavedRoomInfoData"), "[]");
}

TEST_F(SavedGames, AMovingTokenComesBackOnItsLandingCellAndTheNextSeatPlays) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    ScriptDice({4});
    Dice().RollDice(false);
    // Stops the match halfway: from 2:1 a four leads to 2:5, and the token has just reached 2:3.
    ASSERT_TRUE(StepUntil([&] { return Token(0, 1).OnCell() == Cell(2, 3); }));
    ASSERT_TRUE(Token(0, 1).isMoving());
    ASSERT_TRUE(SaveManager::Get().SaveGame("moving"));
    const std::string key = List()[0].saveDate;

    Restart();
    ASSERT_TRUE(ContinueSave(key));
    // The record holds the cell where the move would have ended, not the one the token was
    // passing.
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(2, 5));
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Idle);
    // A plain four passes the turn: the second seat plays first (ids are 1..4 after a load).
    ASSERT_NE(Im().TurnPlayer(), nullptr);
    EXPECT_EQ(Im().TurnPlayer()->listIndex, 1);
    EXPECT_TRUE(Im().TurnPlayer()->isRollable());
    EXPECT_TRUE(Im().GetRoomInfo()->loadGame);
}

TEST_F(SavedGames, ASaveDuringAnExtraRollContinuesWithThatSeatRolling) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    // With two tokens on the track a six leaves a choice, so the move waits for the tap. Token 1
    // goes from 2:1 to 2:7.
    Place(0, 2, 2, 3);
    ScriptDice({6});
    RollAndShow();
    Token(0, 1).OnClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Im().TurnPlayer(), &Seat(0));
    ASSERT_TRUE(SaveManager::Get().SaveGame("six"));
    const std::string key = List()[0].saveDate;
    Restart();
    ASSERT_TRUE(ContinueSave(key));
    // The six earned another roll before the save was made, so the turn stays with the same seat.
    EXPECT_EQ(Im().TurnPlayer(), &Seat(0));
    EXPECT_TRUE(Seat(0).isRollable());
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(2, 7));
    EXPECT_EQ(Im().diceMaxCount, 0);  // the six count is not saved
}

TEST_F(SavedGames, ACaptureInMidMoveIsSavedAsDone) {
    StartLocal(4);
    Place(0, 1, 2, 1);
    Place(1, 1, 2, 3);
    ScriptDice({2});
    Dice().RollDice(false);
    // The last hop, the capturing one, is still running: the token already counts as being on 2:3
    // while the victim has not left it.
    ASSERT_TRUE(StepUntil([&] { return Token(0, 1).OnCell() == Cell(2, 3) && Token(0, 1).isMoving(); }));
    ASSERT_EQ(Token(1, 1).OnCell(), Cell(2, 3));  // not captured yet
    ASSERT_TRUE(SaveManager::Get().SaveGame("capture"));
    const std::string key = List()[0].saveDate;
    Restart();
    ASSERT_TRUE(ContinueSave(key));
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(2, 3));
    // The save completes the capture, so the victim is back in its yard instead of sharing the
    // cell.
    EXPECT_EQ(Token(1, 1).OnCell(), Token(1, 1).SpawnCell());
    EXPECT_EQ(Token(1, 1).State(), MarkerState::Wait);
    EXPECT_EQ(Im().TurnPlayer(), &Seat(0));  // the capture earned another roll
}

struct GoalInMoveCase {
    // Also becomes the name of the test case, so it may hold only letters, digits and underscores.
    const char* what;
    int tokensAlreadyHome;
    int wantCount;
    int wantRank;
    int wantTurnSeat;  // a goal earns another roll unless it finishes the seat
};
class SaveIntoGoal : public SavedGames, public testing::WithParamInterface<GoalInMoveCase> {};

TEST_P(SaveIntoGoal, CountsTheTokenTheMoveBringsHome) {
    StartLocal(4);
    // Puts tokens from number 2 upwards in the goal: none for 0, tokens 2 to 4 for 3. Token 1 is
    // the one that moves.
    for (int t = 2; t <= 1 + GetParam().tokensAlreadyHome; ++t) Place(0, t, 1, 19);
    Seat(0).goalInMarkerCount = GetParam().tokensAlreadyHome;
    Place(0, 1, 1, 17);
    ScriptDice({2});
    Dice().RollDice(false);
    // Waits at cell 18, halfway from 17 to the goal at 19.
    ASSERT_TRUE(StepUntil([&] { return Token(0, 1).isMoving() && Token(0, 1).OnCell() == Cell(1, 18); }));
    ASSERT_TRUE(SaveManager::Get().SaveGame("into the goal"));
    const std::string key = List()[0].saveDate;
    Restart();
    ASSERT_TRUE(ContinueSave(key));
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(1, 19));
    EXPECT_EQ(Token(0, 1).State(), MarkerState::Goal);
    // The count has to include the token that was still on its way, or the seat would later need
    // one goal more than it has tokens.
    EXPECT_EQ(Seat(0).goalInMarkerCount, GetParam().wantCount);
    EXPECT_EQ(Seat(0).rank, GetParam().wantRank);
    EXPECT_EQ(Seat(0).isPlayEnd(), GetParam().wantRank > 0);
    EXPECT_EQ(Seats().endPlayerList.size(), GetParam().wantRank > 0 ? 1u : 0u);
    ASSERT_NE(Im().TurnPlayer(), nullptr);
    EXPECT_EQ(Im().TurnPlayer()->listIndex, GetParam().wantTurnSeat);
}

// The first token home gives count 1, no rank and another roll for seat 0. The fourth gives count
// 4 and rank 1, and the turn goes to seat 1.
INSTANTIATE_TEST_SUITE_P(Moves, SaveIntoGoal,
                         testing::Values(GoalInMoveCase{"FirstToken", 0, 1, 0, 0},
                                         GoalInMoveCase{"LastToken", 3, 4, 1, 1}),
                         [](const testing::TestParamInfo<GoalInMoveCase>& info) { return info.param.what; });

TEST_F(SavedGames, FinishedSeatsKeepTheirRanksAndTheNextFinisherGetsTheFollowingOne) {
    StartLocal(3);
    // Builds a finished seat by hand: tokens in the goal, count, rank, notification and state have
    // to agree, as they would after real play.
    for (int t = 1; t <= 4; ++t) Place(1, t, 2, 19);
    Seat(1).goalInMarkerCount = 4;
    Seat(1).rank = 1;
    Seats().Notify_PlayEnd(Seat(1), Seat(1).rank);
    Seat(1).ChangeState(PlayerState::PlayEnd);
    for (int t = 2; t <= 4; ++t) Place(0, t, 1, 19);
    Seat(0).goalInMarkerCount = 3;
    // One cell before the goal, so the scripted 1 finishes seat 0 after the load.
    Place(0, 1, 1, 18);
    ASSERT_TRUE(SaveManager::Get().SaveGame("ranks"));
    const std::string key = List()[0].saveDate;
    Restart();
    ASSERT_TRUE(ContinueSave(key));
    EXPECT_TRUE(Seat(1).isPlayEnd());
    EXPECT_EQ(Board().Area(2)->rank, 1);
    // The finished seat is back in the list of finishers.
    ASSERT_EQ(Seats().endPlayerList.size(), 1u);
    ASSERT_EQ(Im().TurnPlayer(), &Seat(0));
    ScriptDice({1});
    RollAndShow();
    ASSERT_TRUE(Settle());
    // Seat 1 already holds rank 1. If loading had lost that, seat 0 would be given 1 as well.
    EXPECT_EQ(Seat(0).rank, 2);
    EXPECT_TRUE(Im().GameEnd());  // one seat left
}

TEST_F(SavedGames, ATwoPlayerSaveContinuesOnFourPositionsWithTheFourthEmpty) {
    StartLocal(2);
    // The second player of a two-player game sits at position 2, so its tokens are reached through
    // that seat.
    Place(2, 1, 3, 5);
    ASSERT_TRUE(SaveManager::Get().SaveGame("two"));
    const std::string key = List()[0].saveDate;
    Restart();
    ASSERT_TRUE(ContinueSave(key));
    // The saved game had three seat records; the board gets a fourth, empty position.
    ASSERT_EQ(Seats().playerList.size(), 4u);
    EXPECT_EQ(Seat(0).userId, 0);
    EXPECT_EQ(Seat(1).userId, -1);
    EXPECT_EQ(Seat(2).userId, 1);
    EXPECT_EQ(Seat(3).userId, -1);
    EXPECT_TRUE(Seat(3).markerList.empty());
    EXPECT_EQ(Token(2, 1).OnCell(), Cell(3, 5));
    // A save of the continued game says so, and keeps every placed token where it stands.
    ASSERT_TRUE(SaveManager::Get().SaveGame("again"));
    // Index 0 is the newest entry, the save made just above.
    auto game = SaveManager::Get().LoadGameData(SaveManager::Get().LoadSaveDataList()[0].saveDate);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->roomInfo.loadGame);
    ASSERT_EQ(game->playerList.size(), 4u);
    EXPECT_EQ(game->playerList[2].markerList[0].onCellArea, 3);
    EXPECT_EQ(game->playerList[2].markerList[0].onCellIndex, 5);
    // A token still in the yard is saved at cell 0.
    EXPECT_EQ(game->playerList[0].markerList[0].onCellIndex, 0);
}

TEST_F(SavedGames, RecordsAreReadInAnyMemberOrder) {
    const std::string key = "Wed, 06 Mar 2019 10:00:00";
    // The members are in a different order from the one the game writes, so reading has to go by
    // name.
    doubles.preferences->SetString(
        "SavedRoomInfoData",
        "[{\"playerList\":[{\"colorIndex\":0,\"name\":\"\",\"userId\":1}],\"saveDate\":\"" + key +
            "\",\"saveName\":\"reordered\"}]");
    doubles.preferences->SetString(SaveManager::GameDataKey(key),
                                   "{\"ownTurnUserId\":2,\"playerList\":[{\"markerList\":[{\"onCellIndex\":6,"
                                   "\"onCellArea\":2,\"markerIndex\":1,"
                                   "\"state\":1}],\"state\":0,\"ownArea\":1,\"isAI\":false,\"rank\":0,"
                                   "\"goalInMarkerCount\":0,\"colorIndex\":0,"
                                   "\"listIndex\":0,\"userId\":1}],\"roomInfo\":{\"loadGameIndex\":0,"
                                   "\"loadGame\":false,\"playerCount\":3,"
                                   "\"type\":1}}");
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].saveName, "reordered");
    ASSERT_TRUE(ContinueSave(key));
    // Three players use the four-player board.
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Stage_4player");
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(2, 6));
    // ownTurnUserId 2 belongs to the second position, even though the record lists only the first
    // seat.
    EXPECT_EQ(Im().TurnPlayer(), &Seat(1));
}

// A record of a four-seat local game as it could have been saved, changed by `change`.
std::string FourSeatRecord(const std::function<void(GameDataFormat&)>& change = {}) {
    GameDataFormat game;
    game.roomInfo.type = 1;
    game.roomInfo.playerCount = 4;
    game.ownTurnUserId = 1;
    // Seat k gets id and area k + 1. Token entries are state, number, area and cell, so {0, t, k +
    // 1, 0} is token t waiting in its own yard.
    for (int k = 0; k < 4; ++k) {
        PlayerData seat;
        seat.userId = k + 1;
        seat.listIndex = k;
        seat.colorIndex = k;
        seat.ownArea = k + 1;
        seat.state = k == 0 ? 1 : 0;
        for (int t = 1; t <= 4; ++t) seat.markerList.push_back({0, t, k + 1, 0});
        game.playerList.push_back(seat);
    }
    // Runs last, so a case can alter a finished, valid record. An empty std::function would throw
    // if called, hence the check.
    if (change) change(game);
    return game.ToJson().dump();
}

// The accepted counterpart of the broken records below: it shows that the strict checks still let
// unusual but possible positions through.
TEST_F(SavedGames, AWellFormedRecordOfThisBoardContinues) {
    const std::string key = "Fri, 08 Mar 2019 12:00:00";
    doubles.preferences->SetString(
        "SavedRoomInfoData", "[{\"saveName\":\"fine\",\"saveDate\":\"" + key + "\",\"playerList\":[]}]");
    doubles.preferences->SetString(
        SaveManager::GameDataKey(key), FourSeatRecord([](GameDataFormat& g) {
            g.playerList[0].markerList[0] = {1, 1, 3, 6};   // on the track elsewhere
            g.playerList[1].markerList[0] = {1, 1, 2, 15};  // in its own home column
            // A finished seat is consistent only as a whole: rank 1, state 7, count 4 and all four
            // tokens on goal cell 19.
            g.playerList[2].rank = 1;
            g.playerList[2].state = 7;
            g.playerList[2].goalInMarkerCount = 4;
            for (auto& m : g.playerList[2].markerList) m = {3, m.markerIndex, 3, 19};
        }));
    ASSERT_TRUE(ContinueSave(key));
    EXPECT_EQ(Token(0, 1).OnCell(), Cell(3, 6));
    EXPECT_EQ(Token(1, 1).OnCell(), Cell(2, 15));
    EXPECT_TRUE(Seat(2).isPlayEnd());
}

struct BrokenRecordCase {
    // Shown in the failure message only, so it may contain spaces.
    const char* what;
    // No value means that nothing is stored under the record key, although the list has the entry.
    std::optional<std::string> record;
};

class BrokenRecords : public SavedGames, public testing::WithParamInterface<BrokenRecordCase> {};

TEST_P(BrokenRecords, AreReportedAndCanStillBeDeleted) {
    const std::string key = "Thu, 07 Mar 2019 11:00:00";
    doubles.preferences->SetString(
        "SavedRoomInfoData", "[{\"saveName\":\"broken\",\"saveDate\":\"" + key + "\",\"playerList\":[]}]");
    if (GetParam().record) doubles.preferences->SetString(SaveManager::GameDataKey(key), *GetParam().record);
    // The list is read without opening the records, so a broken save still appears and can be
    // chosen for deletion.
    ASSERT_EQ(List().size(), 1u);
    EXPECT_FALSE(IngameManager::Get().LoadGame(key)) << GetParam().what;
    // The refusal comes before any scene change is requested, so the running scene stays.
    EXPECT_FALSE(runtime->IsSceneLoadPending());
    SaveManager::Get().DeleteSaveData(List()[0]);
    EXPECT_TRUE(List().empty());
    // Deleting needs just the entry; the record is removed without having to be readable.
    EXPECT_FALSE(doubles.preferences->HasKey(SaveManager::GameDataKey(key)));
}

// The first cases fail while the text is being read or hold too little to play. Those built with
// FourSeatRecord() alter one aspect of a valid game, so the named aspect is what causes the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Records, BrokenRecords,
    testing::Values(
        BrokenRecordCase{"missing", std::nullopt}, BrokenRecordCase{"not JSON", "{\"roomInfo\":"},
        BrokenRecordCase{"not an object", "[1,2,3]"},
        BrokenRecordCase{"a wrong member type",
                         "{\"roomInfo\":{\"type\":1,\"playerCount\":\"four\"},\"playerList\":[]}"},
        BrokenRecordCase{"an online game", "{\"roomInfo\":{\"type\":2,\"playerCount\":4},\"playerList\":[]}"},
        BrokenRecordCase{
            "a token off the board",
            "{\"roomInfo\":{\"type\":1,\"playerCount\":4},\"playerList\":[{\"userId\":1,\"markerList\":"
            "[{\"state\":1,\"markerIndex\":1,\"onCellArea\":9,\"onCellIndex\":40}]}]}"},
        BrokenRecordCase{"a game against the computer",
                         FourSeatRecord([](GameDataFormat& g) { g.roomInfo.type = 0; })},
        BrokenRecordCase{"an area outside a four-area board", FourSeatRecord([](GameDataFormat& g) {
                             // Area 5 exists on the six-seat board but not on this one with four.
                             g.playerList[0].markerList[0] = {1, 1, 5, 3};
                         })},
        BrokenRecordCase{"more seat records than positions", FourSeatRecord([](GameDataFormat& g) {
                             // The fifth seat gets its own index, area and yard, so that the
                             // number of seats is the fault and not a clash with seat 4.
                             g.playerList.push_back(g.playerList[3]);
                             g.playerList[4].listIndex = 4;
                             g.playerList[4].ownArea = 5;
                             for (auto& m : g.playerList[4].markerList) m.onCellArea = 5;
                         })},
        BrokenRecordCase{"a list index of another position",
                         FourSeatRecord([](GameDataFormat& g) { g.playerList[2].listIndex = 0; })},
        BrokenRecordCase{"an own area of another position", FourSeatRecord([](GameDataFormat& g) {
                             // The tokens move along with the area; otherwise they would be found
                             // in a foreign yard, which is a different case.
                             g.playerList[1].ownArea = 1;
                             for (auto& m : g.playerList[1].markerList) m.onCellArea = 1;
                         })},
        BrokenRecordCase{"a rank on a seat still playing",
                         FourSeatRecord([](GameDataFormat& g) { g.playerList[1].rank = 1; })},
        BrokenRecordCase{"a token in another seat's home column", FourSeatRecord([](GameDataFormat& g) {
                             // Cell 2:15 is accepted above for the seat that owns area 2; here a
                             // token of the first seat stands on it.
                             g.playerList[0].markerList[0] = {1, 1, 2, 15};
                         })},
        BrokenRecordCase{"a token in another seat's yard", FourSeatRecord([](GameDataFormat& g) {
                             // Cell 0 is a yard, and the one of area 3 belongs to the third seat.
                             g.playerList[0].markerList[0] = {0, 1, 3, 0};
                         })}));

TEST_F(SavedGames, AnUnreadableListIsKeptAsideAndNewSavesStillWork) {
    doubles.preferences->SetString("SavedRoomInfoData", "not a list");
    EXPECT_TRUE(List().empty());
    // The text is copied to a second key before the list is used again, because the next save
    // overwrites the first key.
    EXPECT_EQ(Stored("SavedRoomInfoData_Unreadable"), "not a list");
    StartLocal(4);
    ASSERT_TRUE(SaveManager::Get().SaveGame("fresh"));
    EXPECT_EQ(List().size(), 1u);
    // The save must not replace the copy that was set aside.
    EXPECT_EQ(Stored("SavedRoomInfoData_Unreadable"), "not a list");
}

TEST_F(SavedGames, ANameThatIsNotUtf8IsStoredWithReplacementCharacters) {
    StartLocal(4);
    // The bytes E9 and FF are not valid UTF-8 here, and JSON text has to be.
    EXPECT_TRUE(SaveManager::Get().SaveGame("Ev\xE9ning \xFF"));
    FixClock(now + 60);
    EXPECT_TRUE(SaveManager::Get().SaveGame("next"));
    Restart();
    const auto list = List();
    ASSERT_EQ(list.size(), 2u);
    // Each bad byte turns into EF BF BD, the replacement character, and the rest of the name is
    // untouched.
    EXPECT_EQ(list[1].saveName, "Ev\xEF\xBF\xBDning \xEF\xBF\xBD");
    // A repaired name must not cost either save its record.
    for (const auto& entry : list) EXPECT_TRUE(SaveManager::Get().LoadGameData(entry.saveDate));
    SaveManager::Get().DeleteSaveData(list[1]);
    Restart();
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].saveName, "next");
}

TEST(SaveJsonText, EveryByteSequenceThatIsNotUtf8BecomesAReplacementCharacter) {
    EXPECT_EQ(SaveJson::ValidUtf8("Mar 05 \xED\x95\x9C"), "Mar 05 \xED\x95\x9C");  // already valid
    EXPECT_EQ(SaveJson::ValidUtf8("M\xE4r"), "M\xEF\xBF\xBDr");                    // Latin-1 date text
    // A lead byte with nothing after it yields one replacement character, not an empty text.
    EXPECT_EQ(SaveJson::ValidUtf8("\xC3"), "\xEF\xBF\xBD");                        // cut short
    // The length is given because a string built from the bare literal would end at the zero byte.
    // A zero byte is valid UTF-8 and stays.
    EXPECT_EQ(SaveJson::ValidUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// A store whose list key cannot be written, as a full disk or a lock would leave it.
class ListWriteFails : public rt::MemoryPreferences {
public:
    // Refuses the list key alone. Records can still be written, which gives a save that succeeds
    // halfway.
    bool SetString(std::string_view key, std::string_view value) override {
        if (failing && key == SaveManager::SavedRoomInfoDataKey) return false;
        return MemoryPreferences::SetString(key, value);
    }
    bool failing = true;
};

TEST_F(SavedGames, ASaveWhoseListCannotBeWrittenLeavesNoRecordBehind) {
    StartLocal(4);
    ListWriteFails store;
    SaveManager::Get().SetPreferences(&store);
    EXPECT_FALSE(SaveManager::Get().SaveGame("lost"));
    // Without a list entry nobody could find or delete the record, so a failed save must leave the
    // store empty.
    EXPECT_TRUE(store.Values().empty());
    // The list held in memory must not show the lost save either.
    EXPECT_TRUE(List().empty());
    // The store is a local variable, so the manager has to let go of its address before the test
    // ends.
    SaveManager::Get().SetPreferences(nullptr);
}

// The list is written before the record goes: a delete that fails (or is cut off) never leaves
// an entry whose record is gone.
TEST_F(SavedGames, ADeleteWhoseListCannotBeWrittenKeepsTheEntryAndItsRecord) {
    StartLocal(4);
    ListWriteFails store;
    // The save that prepares the test has to succeed; writes start to fail just before the delete.
    store.failing = false;
    SaveManager::Get().SetPreferences(&store);
    ASSERT_TRUE(SaveManager::Get().SaveGame("kept"));
    const auto entry = List()[0];
    store.failing = true;
    SaveManager::Get().DeleteSaveData(entry);
    EXPECT_TRUE(store.HasKey(SaveManager::GameDataKey(entry.saveDate)));
    // The entry stays in the list as well, so the player can try the delete again.
    ASSERT_EQ(List().size(), 1u);
    EXPECT_TRUE(SaveManager::Get().LoadGameData(entry.saveDate));
    SaveManager::Get().SetPreferences(nullptr);
}

TEST_F(SavedGames, AnUnreadableEntryIsKeptAndItsRecordStaysDeletable) {
    const std::string bad = "Sat, 09 Mar 2019 09:00:00";
    // Valid JSON with a playerList of the wrong type: the entry cannot be used as a whole, but its
    // saveDate can still be read.
    const std::string badEntry = "{\"saveName\":\"bad\",\"saveDate\":\"" + bad + "\",\"playerList\":\"x\"}";
    doubles.preferences->SetString("SavedRoomInfoData", "[" + badEntry + "]");
    doubles.preferences->SetString(SaveManager::GameDataKey(bad), FourSeatRecord());
    ASSERT_EQ(List().size(), 1u);
    EXPECT_TRUE(List()[0].unreadable);
    StartLocal(4);
    ASSERT_TRUE(SaveManager::Get().SaveGame("good"));
    // Saving rewrites the whole list, and the bad entry has to come through that with its text
    // unchanged.
    EXPECT_NE(Stored("SavedRoomInfoData").find(badEntry), std::string::npos) << Stored("SavedRoomInfoData");
    Restart();
    auto list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].saveName, "good");
    ASSERT_TRUE(list[1].unreadable);
    // The saveDate is enough to find the record, so both entry and record go.
    SaveManager::Get().DeleteSaveData(list[1]);
    EXPECT_FALSE(doubles.preferences->HasKey(SaveManager::GameDataKey(bad)));
    // Reads the list from the store once more, to show that the removal was written and not just
    // made in memory.
    Restart();
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].saveName, "good");
}

TEST_F(SavedGames, NoSavesAndNoMatch) {
    EXPECT_TRUE(List().empty());
    SaveDataFormat nothing;
    // An entry that matches nothing in an empty list is ignored.
    SaveManager::Get().DeleteSaveData(nothing);
    EXPECT_FALSE(SaveManager::Get().SaveGame("nothing running"));
    // Neither the ignored delete nor the refused save may create the list key.
    EXPECT_FALSE(doubles.preferences->HasKey("SavedRoomInfoData"));
}

TEST_F(SavedGames, DeletingBeforeTheListWasReadDoesNothing) {
    StartLocal(4);
    ASSERT_TRUE(SaveManager::Get().SaveGame("kept"));
    const auto entry = List()[0];
    // The new manager has not read the list yet, while the entry is a copy from before the
    // restart.
    Restart();
    SaveManager::Get().DeleteSaveData(entry);
    // With no list in memory the delete finds no such entry and leaves the record alone, so the
    // stored list keeps pointing to something.
    EXPECT_TRUE(doubles.preferences->HasKey(SaveManager::GameDataKey(entry.saveDate)));
}

}  // namespace
