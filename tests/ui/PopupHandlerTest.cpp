/*
 * Checks how the popup handler opens, stacks and closes popups. The fixture builds a tagged layer
 * object carrying the handler and registers three hidden views with it. Opening shows a view and
 * appends an entry to the open list; closing by type, by back key or all at once hides views,
 * takes entries off and runs the close callbacks. The tests compare view state, entry count and a
 * log shared by the popups.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/SW_TAG.h"
#include "ui/UIPopupHandler.h"

namespace {

// A popup that records its openings and closings in a shared log.
class RecordingPopup : public IUIPopup {
public:
    RecordingPopup(POPUP_TYPE type, std::vector<std::string>& log) : m_type(type), m_log(log) {}
    POPUP_TYPE GetPopupType() override { return m_type; }
    // The base class has to receive the callback, which is otherwise lost here and could not run
    // on closing. The log line uses the enum's name, as in "open SPIN".
    void OnOpenPopup(OnCloseCallback closeCallback) override {
        IUIPopup::OnOpenPopup(std::move(closeCallback));
        m_log.push_back("open " + std::string(EnumUtil::Name(m_type)));
    }

private:
    POPUP_TYPE m_type;
    std::vector<std::string>& m_log;
};

class PopupHandlerTest : public testing::Test {
protected:
    // Only these three kinds are registered, which lets STORE serve as a kind the scene lacks. The
    // views start inactive, so a shown view is the result of an opening.
    PopupHandlerTest() {
        rt::GameObject* layer = runtime.CreateObject("uiroot_popup");
        layer->SetTag(std::string(SW_TAG::UIROOT_POPUP));
        handler = layer->AddComponent<UIPopupHandler>();
        for (POPUP_TYPE type : {POPUP_TYPE::SPIN, POPUP_TYPE::SPIN_RESULT, POPUP_TYPE::OPTION}) {
            rt::GameObject* view = runtime.CreateObject(std::string(EnumUtil::Name(type)), layer);
            view->SetActive(false);
            handler->AddPopup(view->AddComponent<RecordingPopup>(type, log));
        }
    }

    // Only for registered kinds, since the looked-up popup is dereferenced unchecked.
    bool Shown(POPUP_TYPE type) { return handler->GetPopup(type)->GetGameObject().ActiveSelf(); }
    // Counts entries, not distinct popups: one opened twice counts as two.
    std::size_t OpenCount() { return handler->OpenPopups().size(); }

    rt::Runtime runtime{rt::MakeTestServices()};
    UIPopupHandler* handler = nullptr;
    std::vector<std::string> log;
};

TEST_F(PopupHandlerTest, GetFindsTheLayerAgainAfterItWasReplaced) {
    EXPECT_EQ(UIPopupHandler::Get(), handler);
    runtime.Destroy(&handler->GetGameObject());
    // The destroyed layer is checked for only after a frame has run. From here on the fixture's
    // handler pointer must not be used.
    runtime.Step(1.f / 60);
    EXPECT_EQ(UIPopupHandler::Get(), nullptr);

    rt::GameObject* layer = runtime.CreateObject("uiroot_popup");
    layer->SetTag(std::string(SW_TAG::UIROOT_POPUP));
    auto* fresh = layer->AddComponent<UIPopupHandler>();
    EXPECT_EQ(UIPopupHandler::Get(), fresh);
}

TEST_F(PopupHandlerTest, OpenShowsTheViewRunsItsOpeningAndRecordsIt) {
    IUIPopup* popup = handler->OpenPopup(POPUP_TYPE::SPIN);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(POPUP_TYPE::SPIN));
    EXPECT_EQ(handler->GetOpenPopup(POPUP_TYPE::SPIN), popup);
    EXPECT_EQ(handler->GetOpenPopup(POPUP_TYPE::OPTION), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"open SPIN"});
}

// An unregistered kind gives null and leaves no entry behind, so a later back key has nothing
// extra to consume.
TEST_F(PopupHandlerTest, OpeningAKindTheSceneDoesNotHoldGivesNone) {
    EXPECT_EQ(handler->OpenPopup(POPUP_TYPE::__MAX__), nullptr);
    EXPECT_EQ(handler->OpenPopup(POPUP_TYPE::STORE), nullptr);
    EXPECT_EQ(OpenCount(), 0u);
    handler->ClosePopup(POPUP_TYPE::STORE);  // nothing to close: no effect
    EXPECT_EQ(OpenCount(), 0u);
}

TEST_F(PopupHandlerTest, BackKeyClosesTheNewestThenTheOlderThenReportsNothingLeft) {
    handler->OpenPopup(POPUP_TYPE::SPIN);
    handler->OpenPopup(POPUP_TYPE::SPIN_RESULT);

    EXPECT_TRUE(handler->CloseLastPopup());
    EXPECT_FALSE(Shown(POPUP_TYPE::SPIN_RESULT));
    EXPECT_TRUE(Shown(POPUP_TYPE::SPIN));

    EXPECT_TRUE(handler->CloseLastPopup());
    EXPECT_FALSE(Shown(POPUP_TYPE::SPIN));

    EXPECT_FALSE(handler->CloseLastPopup());  // the shell raises the exit request now
}

// The list grows to OPTION, SPIN, SPIN. Closing SPIN by type hides the view but takes off just one
// entry, leaving OPTION and SPIN. The next back key returns true with no visible change, and only
// the one after it closes OPTION.
TEST_F(PopupHandlerTest, ReopeningAnOpenPopupAddsASecondEntryThatTheBackKeyConsumesLater) {
    int closes = 0;
    handler->OpenPopup(POPUP_TYPE::OPTION);
    // The weights 10 and 1 tell the callbacks apart: a final 1 means only the second ran, where 11
    // would mean both.
    handler->OpenPopup(POPUP_TYPE::SPIN, [&] { closes += 10; });
    handler->OpenPopup(POPUP_TYPE::SPIN, [&] { closes += 1; });  // replaces the callback
    EXPECT_EQ(log, (std::vector<std::string>{"open OPTION", "open SPIN", "open SPIN"}));
    EXPECT_EQ(OpenCount(), 3u);

    handler->ClosePopup(POPUP_TYPE::SPIN);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Shown(POPUP_TYPE::SPIN));
    EXPECT_EQ(OpenCount(), 2u);

    // The remaining entry is the hidden SPIN: the back key spends itself on it first.
    EXPECT_TRUE(handler->CloseLastPopup());
    EXPECT_TRUE(Shown(POPUP_TYPE::OPTION));
    EXPECT_TRUE(handler->CloseLastPopup());
    EXPECT_FALSE(Shown(POPUP_TYPE::OPTION));
}

TEST_F(PopupHandlerTest, CloseCallbackRunsOnceAndClosingAPopupThatIsNotOpenStillHidesIt) {
    int closes = 0;
    handler->OpenPopup(POPUP_TYPE::SPIN, [&] { ++closes; });
    handler->ClosePopup(POPUP_TYPE::SPIN);
    handler->ClosePopup(POPUP_TYPE::SPIN);
    EXPECT_EQ(closes, 1);

    // Activated directly instead of through OpenPopup, so the view is visible without an entry in
    // the open list. ClosePopup must hide it all the same.
    handler->GetPopup(POPUP_TYPE::OPTION)->GetGameObject().SetActive(true);
    handler->ClosePopup(POPUP_TYPE::OPTION);
    EXPECT_FALSE(Shown(POPUP_TYPE::OPTION));
    EXPECT_EQ(OpenCount(), 0u);
}

// The callbacks run in opening order, the reverse of what repeated back keys would give. The list
// is empty afterwards, so the back key reports nothing left.
TEST_F(PopupHandlerTest, CloseAllHidesEveryOpenPopupAndRunsTheirCallbacksOldestFirst) {
    std::vector<int> order;
    handler->OpenPopup(POPUP_TYPE::SPIN, [&] { order.push_back(1); });
    handler->OpenPopup(POPUP_TYPE::OPTION, [&] { order.push_back(2); });
    handler->CloseAllPopup();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Shown(POPUP_TYPE::SPIN));
    EXPECT_FALSE(Shown(POPUP_TYPE::OPTION));
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_FALSE(handler->CloseLastPopup());
}

// The typed lookup checks the real class of the registered popup: asking for an unrelated one
// gives null, not a wrongly cast pointer.
TEST_F(PopupHandlerTest, TypedLookupReturnsNullForAnotherClass) {
    EXPECT_NE(handler->GetPopup<RecordingPopup>(POPUP_TYPE::SPIN), nullptr);
    EXPECT_EQ(handler->GetPopup<UIPopupHandler>(POPUP_TYPE::SPIN), nullptr);
}

}  // namespace
