/*
 * Checks how a match turns its settings and user records into the ordered seat list and the
 * board's areas. A case is fed to the IngameManager, through the fixture or by direct calls;
 * starting the match builds the list, and the test reads ids, colours and zones back. Room info,
 * the user's id and the players are set before Init or the scene load, since the list is built
 * from them. Id -1 marks an empty seat.
 */
#include "MatchFixture.h"

namespace {

using IngameVariables::GameType;

// One row: the settings a match starts with, then the result expected from them. The want vectors
// run in list order with one entry per listed seat, so their length also fixes how many seats are
// built.
struct SeatListCase {
    const char* what;
    GameType type;
    int seats;
    std::vector<int> handedOver;  // user ids; the user is 0
    int color;
    std::vector<int> wantIds;
    std::vector<int> wantColors;
    std::vector<bool> wantAI;
    // Four areas for two to four seats, then one per seat: five players get five.
    int wantAreas;
};

class SeatLists : public MatchFixture, public testing::WithParamInterface<SeatListCase> {};

TEST_P(SeatLists, FollowTheGameTypeAndSeatCount) {
    const SeatListCase& c = GetParam();
    std::vector<Player> players;
    for (int id : c.handedOver) players.emplace_back(id);
    StartMatch(c.type, c.seats, std::move(players), c.color);
    std::vector<int> ids, colors;
    std::vector<bool> ai;
    for (const auto& p : Seats().playerList) {
        ids.push_back(p->userId);
        colors.push_back(p->colorIndex);
        ai.push_back(p->isAI);
        EXPECT_EQ(p->ownArea, p->listIndex + 1);
        // A seat that is not played keeps its place in the list but must own no tokens.
        EXPECT_EQ(p->markerList.size(), p->isPlayed() ? 4u : 0u);
    }
    EXPECT_EQ(ids, c.wantIds) << c.what;
    EXPECT_EQ(colors, c.wantColors) << c.what;
    EXPECT_EQ(ai, c.wantAI) << c.what;
    EXPECT_EQ(Board().Topology().AreaCount(), c.wantAreas) << c.what;
    // The -99 stands for a null Me(), so a missing user seat fails the comparison instead of being
    // dereferenced.
    EXPECT_EQ(Seats().Me() ? Seats().Me()->userId : -99,
              c.type == GameType::AI || c.handedOver.size() ? 0 : -99);
}

// Colours count up from the user's own and wrap at the number of areas: colour 3 gives 3, 0, 1 on
// four areas but 3, 4, 0, 1, 2 on five. With two players an empty seat sits between them and uses
// up a colour, hence 2, 3, 0. Empty seats count as AI in an AI game but not in a local one.
INSTANTIATE_TEST_SUITE_P(
    Rows, SeatLists,
    testing::Values(
        SeatListCase{"AI, 2 seats",
                     GameType::AI,
                     2,
                     {0},
                     1,
                     {0, -1, 3, -1},
                     {1, 2, 3, 0},
                     {false, true, true, true},
                     4},
        SeatListCase{
            "AI, 4 seats", GameType::AI, 4, {0}, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, {false, true, true, true}, 4},
        SeatListCase{"Local, 2 players",
                     GameType::Local,
                     2,
                     {0, 1},
                     2,
                     {0, -1, 1},
                     {2, 3, 0},
                     {false, false, false},
                     4},
        SeatListCase{"Local, 3 players",
                     GameType::Local,
                     3,
                     {0, 1, 2},
                     3,
                     {0, 1, 2},
                     {3, 0, 1},
                     {false, false, false},
                     4},
        SeatListCase{"Local, 4 players",
                     GameType::Local,
                     4,
                     {0, 1, 2, 3},
                     0,
                     {0, 1, 2, 3},
                     {0, 1, 2, 3},
                     {false, false, false, false},
                     4},
        SeatListCase{"Local, 5 players",
                     GameType::Local,
                     5,
                     {0, 1, 2, 3, 4},
                     3,
                     {0, 1, 2, 3, 4},
                     {3, 4, 0, 1, 2},
                     {false, false, false, false, false},
                     5},
        SeatListCase{"Local, 6 players",
                     GameType::Local,
                     6,
                     {0, 1, 2, 3, 4, 5},
                     0,
                     {0, 1, 2, 3, 4, 5},
                     {0, 1, 2, 3, 4, 5},
                     {false, false, false, false, false, false},
                     6}));

TEST_F(MatchFixture, SeatListsOfAContinuedGameStartFromIdsOneToS) {
    for (int seats : {2, 3, 5}) {
        MakeRuntime();
        IngameManager& im = IngameManager::Get();
        im.SetRoomInfo(GameType::Local, seats);
        // No players are handed over: with loadGame set before Init, the ids are counted from 1.
        // Two seats face each other, so they get ids 1 and 3 with empty seats after them.
        im.roomInfo->loadGame = true;
        im.Init();
        std::vector<int> ids;
        for (const auto& p : Seats().playerList) ids.push_back(p->userId);
        if (seats == 2)
            EXPECT_EQ(ids, (std::vector<int>{1, -1, 3, -1}));
        else if (seats == 3)
            EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
        else
            EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

struct OnlineCase {
    const char* what;
    std::vector<std::pair<int, int>> users;  // user id, server order; the user is 0
    std::vector<int> wantIds;
};

class OnlineSeatLists : public MatchFixture, public testing::WithParamInterface<OnlineCase> {};

TEST_P(OnlineSeatLists, PutTheUserFirst) {
    const OnlineCase& c = GetParam();
    IngameManager& im = IngameManager::Get();
    im.SetRoomInfo(GameType::Online, static_cast<int>(c.users.size()));
    im.SetMyUserId(0);
    std::vector<Player> players;
    for (auto [id, order] : c.users) {
        Player p(id);
        p.orderIndex = order;
        players.push_back(p);
    }
    im.SetPlayers(std::move(players));
    im.Init();
    std::vector<int> ids;
    for (const auto& p : Seats().playerList) ids.push_back(p->userId);
    EXPECT_EQ(ids, c.wantIds) << c.what;
    ASSERT_NE(Seats().Me(), nullptr);
    EXPECT_EQ(Seats().Me()->ownArea, 1);
    EXPECT_FALSE(Seats().Me()->isAI);
}

// Users are sorted by server order, then turned until the user leads: 5, 6, 0, 8 becomes 0, 8, 5,
// 6. With three users the empty seat sorts first, giving -1, 6, 5, 0 and, once turned, 0, -1, 6,
// 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, OnlineSeatLists,
    testing::Values(OnlineCase{"two users face each other", {{7, 1}, {0, 2}}, {0, -1, 7}},
                    OnlineCase{"the user already first", {{0, 1}, {7, 2}}, {0, -1, 7}},
                    OnlineCase{"user order 3 of 4", {{5, 1}, {6, 2}, {0, 3}, {8, 4}}, {0, 8, 5, 6}},
                    OnlineCase{"user last", {{5, 1}, {6, 2}, {8, 3}, {0, 4}}, {0, 5, 6, 8}},
                    OnlineCase{"three users and an empty seat", {{5, 2}, {0, 3}, {6, 1}}, {0, -1, 6, 5}}));

TEST_F(MatchFixture, OnlineZonesMapTheUsersZoneToAreaOne) {
    IngameManager& im = IngameManager::Get();
    im.SetRoomInfo(GameType::Online, 4);
    im.SetMyUserId(0);
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) {
        Player p(i);
        p.orderIndex = i + 1;
        // Users 0 to 3 get zones 3, 4, 1, 2, so the user's zone is not already 1 and the mapping
        // has to turn, wrapping from zone 4 back to 1.
        p.serverZoneIndex = i == 0 ? 3 : (i == 1 ? 4 : i - 1);
        players.push_back(p);
    }
    im.SetPlayers(std::move(players));
    runtime->LoadScene("Scene_Stage_4player");
    Step(2);
    const auto& map = Board().areaMap;
    EXPECT_EQ(map.at(3), 1);
    EXPECT_EQ(map.at(4), 2);
    EXPECT_EQ(map.at(1), 3);
    EXPECT_EQ(map.at(2), 4);
    // Server numbers: token 23 is token 3 of zone 2; cell 214 is cell 14 of zone 2's area.
    MarkerCom* m = im.GetClientMarker(23);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MarkerIndex(), 3);
    EXPECT_EQ(m->OwnPlayer()->serverZoneIndex, 2);
    EXPECT_EQ(im.GetServerMarkerIndex(*m), 23);
    // Zone 2 lies in area 4 on this client, so 214 becomes cell 14 of area 4.
    EXPECT_EQ(im.GetClientCell(214, m), Cell(4, 14));
    // A number without a zone part, such as 5, gives the spawn cell of the token passed along.
    EXPECT_EQ(im.GetClientCell(5, m), m->SpawnCell());
}

}  // namespace

namespace {

TEST_F(MatchFixture, SeatsFromTheServersRecordsTakeTheirOrderAndZone) {
    IngameManager& im = IngameManager::Get();
    im.SetRoomInfo(IngameVariables::GameType::Friend, 3);
    im.SetMyUserId(500);
    std::vector<USER_INFO_RECORD> users(3);
    std::vector<MATCHINGROOM_USER_INFO> rooms(3);
    std::vector<INGAME_USER_ZONE_INFO> zones(3);
    const int uids[] = {400, 500, 600};
    for (int i = 0; i < 3; ++i) {
        users[i].iUid = uids[i];
        users[i].szNickname = "p" + std::to_string(i);
        users[i].iCash = 10 * i;
        rooms[2 - i].iUid = uids[i];  // room records in another order: matched by user id
        rooms[2 - i].byPlayerOrder = static_cast<std::uint8_t>(i + 1);
        // No user id is set on the zone records: the player order links a user's room record to
        // the zone.
        zones[i].byPlayerOrder = static_cast<std::uint8_t>(i + 1);
        zones[i].byZoneIndex = static_cast<std::uint8_t>(i + 1);
    }
    im.SetPlayers(users, rooms, zones);
    im.Init();
    std::vector<int> ids, zoneOf;
    for (const auto& p : Seats().playerList) {
        ids.push_back(p->userId);
        zoneOf.push_back(p->serverZoneIndex);
    }
    // Sorted by order with the empty seat (order 0) first, then turned so the user leads.
    EXPECT_EQ(ids, (std::vector<int>{500, 600, -1, 400}));
    EXPECT_EQ(zoneOf, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(Seats().Me()->name, "p1");
    EXPECT_EQ(Seats().Me()->cash, 10);
    // The argument is not a list position: position 3 holds user 400, while user 600 has order 3
    // and zone 3.
    EXPECT_EQ(Seats().GetPlayer(3)->userId, 600);
}

}  // namespace
