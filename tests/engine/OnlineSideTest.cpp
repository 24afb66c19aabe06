/*
 * Checks the client's half of an online match against a recording link that stands in for the
 * server. Requests leaving the client are appended to link.calls as short texts, while the tests
 * play the server by calling the *_ToServer methods and setting states themselves. Both directions
 * matter: a request must go out at the right moment, and nothing may move before the answer comes.
 */
#include "MatchFixture.h"

namespace {

using IngameVariables::GameType;
using PlayerState = IngameVariables::PlayerState;

// The online driver's side, recorded.
class RecordingLink : public IIngameServerLink {
public:
    std::vector<std::string> calls;
    void StartGame_Server() override { calls.push_back("start"); }
    void RequestDiceRoll(int gauge) override { calls.push_back("roll " + std::to_string(gauge)); }
    void RollingEnd_Server() override { calls.push_back("rolled"); }
    void SelectMarker(int serverMarkerIndex) override {
        calls.push_back("select " + std::to_string(serverMarkerIndex));
    }
    void ChangeTurn_Server() override { calls.push_back("next"); }
};

class OnlineSide : public MatchFixture {
public:
    // The link is set before the scene loads, because "start" is sent while the match scene comes
    // up. Order and zone numbers count from 1, so seat position 1 has number 2.
    void StartOnline() {
        IngameManager& im = IngameManager::Get();
        im.SetServerLink(&link);
        im.SetRoomInfo(GameType::Online, 4);
        im.SetMyUserId(0);
        std::vector<Player> players;
        for (int i = 0; i < 4; ++i) {
            Player p(i);
            p.orderIndex = i + 1;
            p.serverZoneIndex = i + 1;
            players.push_back(p);
        }
        im.SetPlayers(std::move(players));
        Listen();
        runtime->LoadScene("Scene_Stage_4player");
        Step(2);
    }
    RecordingLink link;
};

TEST_F(OnlineSide, TheServerStartsTheMatchAndGivesTheTurns) {
    StartOnline();
    EXPECT_EQ(link.calls, (std::vector<std::string>{"start"}));
    EXPECT_EQ(Im().TurnPlayer(), nullptr);
    // Turn number 2 is order index 2, the seat at position 1.
    Im().SetTurnPlayer_ToServer(2);
    ASSERT_EQ(Im().TurnPlayer(), &Seat(1));
    EXPECT_TRUE(Seat(1).isRollable());
    Dice().RollDice(false);  // not the user's seat: a tap asks for nothing
    EXPECT_EQ(link.calls.back(), "start");
    EXPECT_TRUE(Seat(1).isRollable());
    Dice().RollDice(true);  // automatic rolling asks like a tap
    // A roll asked for sends gauge 1; the roll forced by a timeout further down sends 0.
    EXPECT_EQ(link.calls.back(), "roll 1");
    EXPECT_EQ(Seat(1).State(), PlayerState::RollDice);
    Im().SetDiceValue_ToServer(5);
    EXPECT_EQ(Im().DiceValue(), 5);
    ASSERT_TRUE(StepUntil([&] { return !Dice().RollAniPlaying(); }));
    EXPECT_EQ(Seat(1).State(), PlayerState::RollEnd);
    EXPECT_EQ(link.calls.back(), "rolled");
}

TEST_F(OnlineSide, AServerMoveCapturesTheListedTokens) {
    StartOnline();
    Im().SetTurnPlayer_ToServer(1);
    Place(0, 1, 1, 3);
    Place(1, 2, 1, 5);
    Im().diceValue = 2;
    Seat(0).ChangeState(PlayerState::Movable);
    MarkerCom& mover = Token(0, 1);
    // 105 is area 1, cell 5, and 22 is zone 2, token 2: the token placed there above.
    mover.SetMoveEndCell(Im().GetClientCell(105, &mover), {22});
    mover.MoveStart();
    // The captured token travels home on its own time, so both tokens have to come to rest before
    // the result is read.
    ASSERT_TRUE(
        StepUntil([&] { return Token(1, 2).State() == MarkerCom::MarkerState::Wait && !mover.isMoving(); }));
    EXPECT_EQ(mover.OnCell(), Cell(1, 5));
    EXPECT_EQ(Token(1, 2).OnCell(), Token(1, 2).SpawnCell());
    // The last token to stop hands over to the next queued server event.
    EXPECT_EQ(link.calls.back(), "next");
}

TEST_F(OnlineSide, TheUsersTimeRunsOutIntoARollAndThenAChoice) {
    StartOnline();
    Im().SetTurnPlayer_ToServer(1);
    Im().SetWaitSec(1.f);
    // 30 frames are half of the one second. The next 40 bring the total to 70 frames, past the 60
    // at which the time runs out.
    Step(30);
    EXPECT_EQ(link.calls.back(), "start");
    EXPECT_NEAR(Im().waitSec_server, 0.5f, 2 * Dt);
    Step(40);
    EXPECT_EQ(link.calls.back(), "roll 0");
    EXPECT_EQ(Im().waitSec_server, 0.f);
    Seat(0).ChangeState(PlayerState::Movable);
    Im().SetWaitSec(0.2f);
    // 0.2 s is 12 frames, so 20 are plenty. With no token chosen, the selection is sent as 0.
    Step(20);
    EXPECT_EQ(link.calls.back(), "select 0");
    // Another seat's time runs out on the server, not here.
    Im().SetTurnPlayer_ToServer(3);
    Im().SetWaitSec(0.1f);
    const auto calls = link.calls.size();
    Step(20);
    EXPECT_EQ(link.calls.size(), calls);
}

TEST_F(OnlineSide, ATapSendsOnlyTokensTheServerListed) {
    StartOnline();
    Im().SetTurnPlayer_ToServer(1);
    Place(0, 1, 1, 3);
    Im().diceValue = 2;
    Seat(0).ChangeState(PlayerState::Movable);
    // The die and the state would allow this move, but no token has been offered yet, so the tap
    // sends nothing.
    Token(0, 1).OnClick();
    EXPECT_EQ(link.calls.back(), "start");
    std::vector<MARKER_INFO> offered(1);
    offered[0].byMarkerIndex = 11;  // zone 1, token 1
    offered[0].enableSelect = 1;
    Seat(0).ShowSelectAni(offered);
    EXPECT_TRUE(Token(0, 1).EnableSelect());
    EXPECT_FALSE(Token(0, 2).EnableSelect());
    Token(0, 1).OnClick();
    EXPECT_EQ(link.calls.back(), "select 11");
    EXPECT_FALSE(Token(0, 1).isMoving());  // the move waits for the server
}

}  // namespace
