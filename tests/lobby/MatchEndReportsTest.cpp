// The ends of matches that the user model hears of reach the play services: the user's own
// online finish and a match against the computer report their achievements and score; another
// seat's finish reports nothing.
#include <memory>

#include <gtest/gtest.h>

#include "lobby/ClientScenes.h"
#include "lobby/UserMessageHandler.h"
#include "network/Channel_Receiver.h"
#include "network/NetworkHandler.h"
#include "network/SilentNetworkUI.h"
#include "platform/LocalPlayServicesKit.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformKits.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/MainUserDataInfo.h"

// Feeds end-of-match packets straight to the user's message handler and reads back what came of
// them: progress and best score from the local play services kit, counts from MainUserDataInfo.
// The order of the set-up matters. The uid is stored before the room report is handled, because
// that report pairs uid 5 with seat order 1, and an online finish carries only a seat order.
// Signing in also comes before the first finish, and the achievements are loaded only if it
// succeeds.
class MatchEndReports : public testing::Test {
public:
    MatchEndReports() {
        rt::Services services = rt::MakeTestServices();
        services.resources = std::make_unique<rt::FileResources>();
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        NetworkHandler::CreateNetworkObject(*runtime, std::make_unique<SilentNetworkUI>());
        rt::GameObject* info = ClientScenes::CreateUserObject(*runtime);
        handler = info->GetComponent<UserMessageHandler>();
        runtime->Step(1.f / 60);
        MainUserDataInfo::Get()->m_basicInfo.iUid = 5;
        MainUserDataInfo::Get()->m_basicInfo.szNickname = "Ann";
        SocialServiceManager::Get().Authenticate([](bool ok) {
            if (ok) SocialArchieveManager::Get().LoadArchievement();
        });
        // The room report names the user's seat: order 1.
        SC_ROOM_INFO_SND room;
        // Uid 9 takes order 0 and uid 5 order 1, so the user is not in the first seat and a
        // handler that took order 0 for the user would fail both online tests.
        for (auto [uid, order] : {std::pair{9, 0}, std::pair{5, 1}}) {
            MATCHINGROOM_USER_INFO seat;
            seat.iUid = uid;
            seat.byPlayerOrder = std::uint8_t(order);
            room.lstPlayerInfos.push_back(seat);
        }
        Channel_Receiver::Get()->HandlePacket(room);
    }
    ~MatchEndReports() override { runtime.reset(); }

    // The cast is unchecked, so it holds only while the installed play services are the local kit.
    platform::LocalPlayServicesKit& Kit() {
        return static_cast<platform::LocalPlayServicesKit&>(PlatformKits::Get().PlayServices());
    }
    // An empty board reads as 0, the same as a reported zero, so the tests send scores other than
    // zero.
    long long BestScore() {
        const auto board = Kit().Leaderboard(PlatformConfig::Loaded().leaderboardId);
        return board.empty() ? 0 : board.front().score;
    }
    double Online(std::size_t k) {
        return Kit().AchievementProgress(PlatformConfig::Loaded().achievementsVsPlayer.at(k));
    }

    std::unique_ptr<rt::Runtime> runtime;
    UserMessageHandler* handler = nullptr;
};

// Twenty wins complete the first two achievements against players and leave the third untouched,
// so both sides of the threshold are covered.
TEST_F(MatchEndReports, TheUsersOwnOnlineFinishReportsItsWinsAndScore) {
    SC_GAME_PLAYER_FINISH finish;
    finish.byPlayerOrder = 1;
    finish.sLevel = 3;
    finish.iWinCount = 20;
    finish.iScore = 770;
    handler->HandlePacket(finish);
    EXPECT_EQ(MainUserDataInfo::Get()->iWinCount, 20);
    EXPECT_EQ(MainUserDataInfo::Get()->m_level, 3);
    EXPECT_EQ(Online(0), 100);
    EXPECT_EQ(Online(1), 100);
    EXPECT_EQ(Online(2), 0);
    EXPECT_EQ(BestScore(), 770);
}

TEST_F(MatchEndReports, AnotherSeatsFinishReportsNothing) {
    SC_GAME_PLAYER_FINISH finish;
    finish.byPlayerOrder = 0;
    finish.iWinCount = 20;
    finish.iScore = 770;
    handler->HandlePacket(finish);
    EXPECT_EQ(MainUserDataInfo::Get()->iWinCount, 0);
    EXPECT_EQ(Online(0), 0);
    EXPECT_EQ(BestScore(), 0);
}

TEST_F(MatchEndReports, AComputerMatchReportsAfterItsCountsAreStored) {
    SC_PLAY_COM_END_RES end;
    end.iWinCountAI = 1;
    end.iScore = 15;
    handler->HandlePacket(end);
    EXPECT_EQ(Kit().AchievementProgress(PlatformConfig::Loaded().achievementsVsAI.at(0)), 100);
    EXPECT_EQ(BestScore(), 15);
    // The refused result carries 99, more than the 15 already stored. Had it been reported, the
    // best score would have risen, so 15 shows that the error code stopped it.
    SC_PLAY_COM_END_RES refused;
    refused.sErrorCode = 4;
    refused.iScore = 99;
    handler->HandlePacket(refused);
    EXPECT_EQ(BestScore(), 15);
}
