#include "platform/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "runtime/Panel.h"
#include "runtime/PointerHandler.h"
#include "runtime/Runtime.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"

namespace platform {
namespace {

// Takes the taps on a full-screen advert so nothing behind it reacts.
class AdTapBlocker : public rt::PointerHandler {};

// Each text is a key with its wording, passed together to ui::Txt. The short line is used only by
// the strip layout, the long one by the two taller ones.
struct HouseCard {
    const char* titleKey;
    const char* title;
    const char* lineKey;
    const char* line;
    const char* shortKey;  // the line of a strip banner
    const char* shortLine;
    rt::Color colour;
};

constexpr rt::Color Green{0x27 / 255.f, 0xAE / 255.f, 0x60 / 255.f, 1};

// The order matters: the clip shows its slides in it, and the other views take cards from it in
// the order they are first built.
const HouseCard Cards[] = {
    {"HouseAd_Tip_Title", "Tip", "HouseAd_Tip_Text",
     "A six, a capture or a token reaching the goal gives you another roll.", "HouseAd_Tip_Short",
     "A six, a capture or a goal: roll again!", ui::color::Gold},
    {"HouseAd_Rule_Title", "How to Play", "HouseAd_Rule_Text",
     "Bring all four tokens once round the board and into your home column.", "HouseAd_Rule_Short",
     "Bring all four tokens round and home.", ui::color::Primary},
    {"HouseAd_Invite_Title", "Play with Buddies", "HouseAd_Invite_Text",
     "Open a room, share its number and play a match with your buddies.", "HouseAd_Invite_Short",
     "Open a room and share its number.", Green},
};
constexpr int CardCount = int(std::size(Cards));

}  // namespace

// Looks the object up by name in the current runtime instead of keeping a static pointer, so a new
// runtime gets its own overlay. Null when no runtime exists, which callers must check.
HouseAdOverlay* HouseAdOverlay::Obtain() {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime) return nullptr;
    if (rt::GameObject* found = runtime->Find(ObjectName))
        if (auto* overlay = found->GetComponent<HouseAdOverlay>()) return overlay;
    rt::GameObject* root = runtime->CreateObject(std::string(ObjectName));
    runtime->DontDestroyOnLoad(root);
    return root->AddComponent<HouseAdOverlay>();
}

bool HouseAdOverlay::HoldsScreen() {
    rt::Runtime* runtime = rt::Runtime::Current();
    rt::GameObject* found = runtime ? runtime->Find(ObjectName) : nullptr;
    const auto* overlay = found ? found->GetComponent<HouseAdOverlay>() : nullptr;
    if (!overlay) return false;
    const auto showing = [](const rt::GameObject* view) { return view && view->ActiveInHierarchy(); };
    return showing(overlay->m_interstitial) || showing(overlay->m_video);
}

void HouseAdOverlay::Defer(std::function<void()> event) {
    m_deferred.push_back(std::move(event));
    GetRuntime().WakeIn(0);
}

void HouseAdOverlay::Update() {
    // Swapping the queue out first lets an event call Defer again: the new entry goes into the
    // emptied member and waits for the next update, and the loop's vector is not changed under it.
    std::vector<std::function<void()>> due;
    due.swap(m_deferred);
    for (auto& event : due) event();
    if (!m_videoPlaying) return;
    m_videoPlayed += GetRuntime().DeltaTime();
    ShowRewardCountdown();
    // Playing is switched off before the reward callback runs, and the second ShowRewardCountdown
    // then changes the text to the earned message and the button from Skip to Close.
    if (m_videoPlayed >= m_videoSeconds) {
        m_videoPlaying = false;
        if (auto rewarded = std::move(m_videoRewarded)) rewarded();
        ShowRewardCountdown();
    } else {
        // The countdown shows whole seconds, so about ten updates a second are enough while the
        // clip plays.
        GetRuntime().WakeIn(0.1);
    }
}

rt::GameObject* HouseAdOverlay::Build(const char* name, int depth) {
    rt::GameObject* holder = ui::Node(&GetGameObject(), name);
    holder->AddComponent<rt::Panel>(depth);
    holder->SetActive(false);
    return holder;
}

void HouseAdOverlay::BuildCard(rt::GameObject* parent, int card, float width, float height, bool large) {
    // Wraps any index into the table, negative ones too: with three cards, 4 gives 1 and -1 gives
    // 2.
    const HouseCard& c = Cards[((card % CardCount) + CardCount) % CardCount];
    ui::Box(parent, "Card", ui::sprite::Card, 0, 0, width, height, c.colour);
    // Dark ink goes on colours with a strong red channel. Green has 39/255, about 0.15, and so
    // gets white.
    const rt::Color ink = c.colour.r > 0.9f ? ui::color::Navy : ui::color::White;
    if (height < 150) {
        // A strip: the title over one line of text.
        ui::Text(parent, "Title", ui::Txt(c.titleKey, c.title), 0, -20, width - 30, 40, ui::text::Body, ink);
        rt::Label* line = ui::Text(parent, "Text", ui::Txt(c.shortKey, c.shortLine), 0, 20, width - 30, 34,
                                   ui::text::Small, ink);
        line->SetEllipsis(true);
        return;
    }
    // Offsets run from the card's centre with negative y upwards: a card 900 high has its badge at
    // -410 and, when large, its title at -180.
    ui::Text(parent, "Badge", ui::Txt("HouseAd_Badge", "Dorvani"), 0, -height / 2 + 40, width - 40, 40,
             ui::text::Small, ink);
    ui::Text(parent, "Title", ui::Txt(c.titleKey, c.title), 0, large ? -height / 5 : -height / 6, width - 40,
             70, large ? ui::text::Large : ui::text::Title, ink);
    ui::Text(parent, "Text", ui::Txt(c.lineKey, c.line), 0, large ? 20 : 50, width - 80, height / 3,
             ui::text::Body, ink);
}

rt::GameObject* HouseAdOverlay::BannerTop() {
    if (!m_bannerTop) {
        // Across the top of the screen, over the match's title; the exit button in the corner
        // stays free, so a match can always be left.
        m_bannerTop = Build("BannerTop", TopBannerDepth);
        // The design screen is 720 x 1280 around its centre, so the strip covers y -640 to -544
        // and x -360 to 240, leaving 120 units free on the right.
        rt::GameObject* view = ui::Node(m_bannerTop, "View", -60, -640 + 48, 600, 96);
        BuildCard(view, m_nextCard++, 600, 96, false);
    }
    return m_bannerTop;
}

rt::GameObject* HouseAdOverlay::BannerCenter() {
    if (!m_bannerCenter) {
        // A medium rectangle (300 x 250, at two design units a point) in the screen's centre.
        m_bannerCenter = Build("BannerCenter", BannerDepth);
        rt::GameObject* view = ui::Node(m_bannerCenter, "View", 0, 0, 600, 500);
        // The card is chosen once, when the view is built, and stays with it; the counter moves on
        // so the next view built gets a different one.
        BuildCard(view, m_nextCard++, 600, 500, false);
    }
    return m_bannerCenter;
}

rt::GameObject* HouseAdOverlay::Interstitial() {
    if (!m_interstitial) {
        m_interstitial = Build("Interstitial", FullScreenDepth);
        m_interstitial->AddComponent<AdTapBlocker>();
        m_interstitial->SetSize(720, 1280);
        ui::Box(m_interstitial, "BG", ui::sprite::Dim, 0, 0, 720, 1280, ui::color::Navy);
        rt::GameObject* view = ui::Node(m_interstitial, "View", 0, 0, 640, 900);
        BuildCard(view, m_nextCard++, 640, 900, true);
        ui::MakeButton(m_interstitial, "BtnClose", ui::Txt("Common_Close", "Close"), 0, 540, 300, 88, [this] {
            CloseInterstitial();
        })->SetDefault(true);
    }
    return m_interstitial;
}

rt::GameObject* HouseAdOverlay::RewardVideo() {
    if (!m_video) {
        m_video = Build("RewardVideo", FullScreenDepth);
        m_video->AddComponent<AdTapBlocker>();
        m_video->SetSize(720, 1280);
        ui::Box(m_video, "BG", ui::sprite::Dim, 0, 0, 720, 1280, ui::color::Navy);
        // The clip uses the whole table and leaves m_nextCard alone. All slides are built up front
        // with only the first active; ShowRewardCountdown switches between them.
        for (int k = 0; k < CardCount; ++k) {
            rt::GameObject* slide = ui::Node(m_video, "Slide_" + std::to_string(k), 0, -40, 640, 900);
            BuildCard(slide, k, 640, 900, true);
            slide->SetActive(k == 0);
            m_videoSlides.push_back(slide);
        }
        m_countdown = ui::Text(m_video, "Countdown", "", 0, 470, 640, 50, ui::text::Body, ui::color::White);
        rt::GameObject* bar = ui::Node(m_video, "Progress", 0, 520, 600, 16);
        m_progress = bar->AddComponent<rt::ProgressBar>(ui::sprite::Panel, ui::sprite::Button);
        m_progress->SetForegroundColor(ui::color::Gold);
        m_videoClose = ui::MakeButton(
            m_video, "BtnClose", ui::Txt("Common_Close", "Close"), 250, -580, 180, 72,
            [this] { CloseRewardVideo(); }, ui::ButtonStyle::Secondary);
    }
    return m_video;
}

void HouseAdOverlay::OpenInterstitial(std::function<void()> closed) {
    m_interstitialClosed = std::move(closed);
    Interstitial()->SetActive(true);
}

// The view is hidden before the callback runs, so a callback that opens the advert again is not
// undone by this close.
void HouseAdOverlay::CloseInterstitial() {
    if (m_interstitial) m_interstitial->SetActive(false);
    if (auto closed = std::move(m_interstitialClosed)) closed();
}

// RewardVideo() must come before ShowRewardCountdown, since it creates the label and bar that are
// updated there. A negative length becomes 0, and such a clip is finished by the next Update.
void HouseAdOverlay::OpenRewardVideo(float seconds, std::function<void()> rewarded,
                                     std::function<void()> closed) {
    m_videoRewarded = std::move(rewarded);
    m_videoClosed = std::move(closed);
    m_videoSeconds = std::max(seconds, 0.f);
    m_videoPlayed = 0;
    m_videoPlaying = true;
    RewardVideo()->SetActive(true);
    ShowRewardCountdown();
    GetRuntime().WakeIn(0);
}

void HouseAdOverlay::ShowRewardCountdown() {
    if (!m_countdown) return;
    // Rounded up for display, so 4.7 seconds left reads as 5 and 0 is not shown while time
    // remains.
    const float left = std::max(0.f, m_videoSeconds - m_videoPlayed);
    if (m_videoPlaying)
        m_countdown->SetText(
            StringUtil::Format(ui::Txt("HouseAd_Countdown", "Reward in {0} s"), int(std::ceil(left))));
    else
        m_countdown->SetText(ui::Txt("HouseAd_Rewarded", "Reward earned: close to collect it"));
    // A clip without length counts as fully played, which also avoids dividing by zero.
    const float share = m_videoSeconds > 0 ? std::min(1.f, m_videoPlayed / m_videoSeconds) : 1.f;
    if (m_progress) m_progress->SetValue(share);
    // With three slides, a share of 0.5 gives slide 1; a share of 1 would give 3 and is held at 2.
    const int slide = std::min(int(share * float(m_videoSlides.size())), int(m_videoSlides.size()) - 1);
    for (std::size_t k = 0; k < m_videoSlides.size(); ++k) m_videoSlides[k]->SetActive(int(k) == slide);
    if (m_videoClose)
        if (rt::Label* caption = ui::ButtonLabel(m_videoClose))
            caption->SetText(m_videoPlaying ? ui::Txt("HouseAd_Skip", "Skip")
                                            : ui::Txt("Common_Close", "Close"));
}

// Closing early drops the reward callback, so a skipped clip earns nothing. After a full play the
// reward has already been delivered by Update, and only `closed` is left to run.
void HouseAdOverlay::CloseRewardVideo() {
    m_videoPlaying = false;
    m_videoRewarded = nullptr;
    if (m_video) m_video->SetActive(false);
    if (auto closed = std::move(m_videoClosed)) closed();
}

}  // namespace platform
