/*
 * Drives the message box and the loading overlays through their global handlers, on a popup layer
 * built over test services. The tests request a box through UIHandler_MsgBox::Get(), then read the
 * outcome from the object tree: which buttons are active, what the labels say, which callbacks
 * ran. Presses go through the button component's Click, so the wiring between button and box is
 * exercised too. The last test builds its own runtime, because its text table has to be in the
 * services before the runtime takes them over.
 */
#include <memory>

#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/Label.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/LocalizeManager.h"
#include "ui/PopupLayer.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// The least a popup needs here: a type, with the rest inherited. It gives the back-key test
// something to close behind the box.
class SpinPopup : public IUIPopup {
public:
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SPIN; }
};

class MessageBoxTest : public testing::Test {
protected:
    MessageBoxTest() : layer(PopupLayer::Create(runtime)) {}

    UIComMessageBox* Box() { return layer.msgBox->m_msgBox.Get(); }
    // Looks at the whole hierarchy, so a button inside a hidden box counts as not shown whatever
    // its own flag says. A name that is not found also gives false.
    bool Shown(const char* button) {
        rt::GameObject* o = Box()->GetGameObject().FindDeep(button);
        return o && o->ActiveInHierarchy();
    }
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    void Press(const char* button) {
        rt::GameObject* o = Box()->GetGameObject().FindDeep(button);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->GetComponent<rt::Button>()->Click());
    }
    std::string LabelText(const char* name) {
        return Box()->GetGameObject().FindDeep(name)->GetComponent<rt::Label>()->Text();
    }

    // Must stay declared before layer: members are built in this order and destroyed in reverse,
    // so the layer is created from a finished runtime and goes away first.
    rt::Runtime runtime{rt::MakeTestServices()};
    PopupLayer layer;
};

TEST_F(MessageBoxTest, ConfirmBoxShowsOnlyTheConfirmButtonAndRunsItsCallbackOnce) {
    int confirmed = 0;
    UIHandler_MsgBox::Get()->SetConfirmBox("Error", "No connection", [&] { ++confirmed; });
    EXPECT_TRUE(Box()->IsShown());
    EXPECT_EQ(LabelText("Title"), "Error");
    EXPECT_EQ(LabelText("Message"), "No connection");
    EXPECT_TRUE(Shown("BtnConfirm"));
    EXPECT_FALSE(Shown("BtnOk"));
    EXPECT_FALSE(Shown("BtnCancel"));

    Press("BtnConfirm");
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Box()->IsShown());
    // The stored function captures a local of the test by reference, so it has to be gone once the
    // box is hidden.
    EXPECT_FALSE(Box()->m_onClickConfirm);
}

// Pressing Cancel must also drop the OK callback, although that one never ran.
TEST_F(MessageBoxTest, MessageBoxRunsOkOrCancelAndForgetsBothWhenHidden) {
    int ok = 0, cancel = 0;
    UIHandler_MsgBox::Get()->SetMessageBox(
        "Alert", "Leave?", [&] { ++ok; }, [&] { ++cancel; });
    EXPECT_TRUE(Shown("BtnOk"));
    EXPECT_TRUE(Shown("BtnCancel"));
    EXPECT_FALSE(Shown("BtnConfirm"));
    Press("BtnCancel");
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(Box()->m_onClickOk);
}

// The box holds one request and keeps no queue: the second call arrives while the first is still
// showing, and the first one's callback is never run.
TEST_F(MessageBoxTest, ASecondBoxReplacesTheFirstsTextsButtonsAndCallbacks) {
    int first = 0, second = 0;
    UIHandler_MsgBox::Get()->SetMessageBox(
        "A", "first", [&] { ++first; }, nullptr);
    UIHandler_MsgBox::Get()->SetConfirmBox("B", "second", [&] { ++second; });
    EXPECT_EQ(LabelText("Message"), "second");
    EXPECT_FALSE(Shown("BtnOk"));
    Press("BtnConfirm");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

// The hide comes after the callback. Box B is set while A's click is still being handled, and the
// same click then hides it, so a callback cannot chain a second box this way.
TEST_F(MessageBoxTest, ABoxShownFromACallbackIsHiddenByTheButtonThatRanIt) {
    UIHandler_MsgBox::Get()->SetConfirmBox(
        "A", "first", [] { UIHandler_MsgBox::Get()->SetConfirmBox("B", "second", nullptr); });
    Press("BtnConfirm");
    EXPECT_FALSE(Box()->IsShown());
}

// The box has no entry among the open popups. The first close therefore takes SPIN and the second
// finds nothing, while the box stays up throughout.
TEST_F(MessageBoxTest, BackKeyPassesTheBoxByAndClosesThePopupBehindIt) {
    rt::GameObject* view = runtime.CreateObject("Spin", layer.root);
    view->SetActive(false);
    layer.popups->AddPopup(view->AddComponent<SpinPopup>());
    layer.popups->OpenPopup(POPUP_TYPE::SPIN);
    UIHandler_MsgBox::Get()->SetConfirmBox("A", "b", nullptr);

    EXPECT_TRUE(layer.popups->CloseLastPopup());
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_TRUE(Box()->IsShown());
    EXPECT_FALSE(layer.popups->CloseLastPopup());
}

TEST_F(MessageBoxTest, WithoutABoxTheRequestIsDropped) {
    layer.msgBox->m_msgBox.Reset();
    UIHandler_MsgBox::Get()->SetConfirmBox("A", "b", nullptr);  // no crash, nothing shown
    SUCCEED();
}

// Shows are not counted: two shows and one close leave the overlay hidden. The small and the full
// overlay report their state separately.
TEST_F(MessageBoxTest, OneCloseHidesAnOverlayWhateverNumberOfShowsCameBefore) {
    UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get();
    loading->ShowLoadingPopup_Small();
    loading->ShowLoadingPopup_Small();
    EXPECT_TRUE(loading->IsSmallLoadingShown());
    EXPECT_FALSE(loading->IsLoadingShown());
    loading->CloseLoadingPopup_Small();
    EXPECT_FALSE(loading->IsSmallLoadingShown());

    loading->ShowLoadingPopup();
    EXPECT_TRUE(loading->IsLoadingShown());
    loading->CloseLoadingPopup();
    EXPECT_FALSE(loading->IsLoadingShown());
}

}  // namespace

namespace {

// "Ja" and "Nein" differ from the usual English captions, so a match shows that the text came from
// the table. The confirm button shares Common_OK with the OK button.
TEST(MessageBoxTexts, ButtonsSayTheLanguagesOkAndCancel) {
    rt::Services services = rt::MakeTestServices();
    auto resources = std::make_unique<rt::MemoryResources>();
    resources->Add("Table/Localize/Localize_EN.json", R"({"Common_OK": "Ja", "Common_Cancel": "Nein"})");
    services.resources = std::move(resources);
    rt::Runtime runtime(std::move(services));
    runtime.CreateObject("Localize")->AddComponent<LocalizeManager>();
    PopupLayer layer = PopupLayer::Create(runtime);
    UIComMessageBox* box = layer.msgBox->m_msgBox.Get();
    auto caption = [&](const char* button) {
        return box->GetGameObject().FindDeep(button)->Find("Label")->GetComponent<rt::Label>()->Text();
    };
    UIHandler_MsgBox::Get()->SetMessageBox(
        "Alert", "Leave?", [] {}, [] {});
    EXPECT_EQ(caption("BtnOk"), "Ja");
    EXPECT_EQ(caption("BtnCancel"), "Nein");
    UIHandler_MsgBox::Get()->SetConfirmBox("Error", "No connection", [] {});
    EXPECT_EQ(caption("BtnConfirm"), "Ja");
}

}  // namespace
