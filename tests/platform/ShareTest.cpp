// Sharing puts the text on the clipboard and says so on screen.
#include "PlatformFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/ShareNotice.h"
#include "platform/ShareUsingManger.h"
#include "runtime/services/MemoryClipboard.h"

class Share : public PlatformFixture {};

TEST_F(Share, ARoomCodePutsTheInvitationOnTheClipboard) {
    EXPECT_TRUE(ShareUsingManger::Get().Share("x"));
    // Replaces the "x" from the line above: the clipboard holds only the latest shared text.
    ShareUsingManger::Get().ShareRoomCode("Ann", 1234);
    EXPECT_EQ(doubles.clipboard->GetText(),
              "Ann invites you to play Dorvani! Open Dorvani, choose Play with Buddies and join room 1234.");
    EXPECT_EQ(ShareUsingManger::Get().m_lastSubject, "Dorvani");
    Step();
    EXPECT_TRUE(Shown("ShareNotice/View"));
    EXPECT_EQ(Label("ShareNotice/View/Text"), "Copied: paste it to share it");
    // The extra tenth of a second carries the time past the end of the notice, so the check does
    // not sit on the boundary.
    StepSeconds(platform::ShareNotice::ShownSeconds + 0.1f);
    EXPECT_FALSE(Shown("ShareNotice/View"));
}

TEST_F(Share, TheGameSharesTheBuildsStoreLink) {
    ShareUsingManger::Get().ShareGame();
    EXPECT_EQ(doubles.clipboard->GetText(), PlatformConfig::Loaded().storeUrl);
    // Guards the comparison above, which two empty strings would also pass.
    EXPECT_FALSE(doubles.clipboard->GetText().empty());
}

TEST_F(Share, WithoutAClipboardTheNoticeSaysItFailed) {
    // With no clipboard service Share returns false, but the notice still appears, with the
    // failure text.
    runtime->GetServices().clipboard.reset();
    EXPECT_FALSE(ShareUsingManger::Get().Share("text"));
    Step();
    EXPECT_EQ(Label("ShareNotice/View/Text"), "Could not copy the text to share");
}
