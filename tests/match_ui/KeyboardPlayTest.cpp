// Playing a match with the keyboard alone: the die, the tokens, the focus ring and the popups.
#include "match_ui/KeyboardPlay.h"

#include "MatchUIFixture.h"
#include "engine/DiceCom.h"
#include "match_ui/DiceView.h"
#include "match_ui/MarkerView.h"

namespace {

using rt::Key;

// Plays matches through key presses alone and reads the outcome from the focus, the highlights and
// the scene. The fixture replaces the random draws with a fixed sequence, so a long match runs the
// same way each time. Each press is followed by one frame, so a check after it sees the key
// already handled. What can be pressed is read from the views, by way of the die's invitation and
// the highlighted tokens, as a player would see it.
class KeyboardMatch : public MatchUIFixture {
public:
    KeyboardMatch() {
        // A long, mixed die sequence (and weights for the all-in-yard draw), the same every run.
        std::vector<int> faces;
        std::vector<float> weights;
        std::uint32_t x = 20261224;
        for (int i = 0; i < 4000; ++i) {
            // The unsigned product wraps at 32 bits, which is well defined. The first step gives x
            // = 615547265: its upper half, 9392, leaves 2 on division by 6, so the face is 3, and
            // x >> 8 ends in 481, so the weight is 0.481.
            x = x * 1103515245u + 12345u;
            faces.push_back(int((x >> 16) % 6) + 1);
            weights.push_back(float((x >> 8) % 1000) / 1000.f);
        }
        doubles.random->SetInts(faces);
        doubles.random->SetFloats(weights);
    }
    void Press(Key key) {
        runtime->GetInput().PressKey(key);
        Step();
    }
    KeyboardPlay& Keys() { return *runtime->FindObjectOfType<KeyboardPlay>(); }
    DiceCom& Dice() { return *Screen().diceUI; }
    bool RollInvited() { return Dice().GetComponent<DiceView>()->TapInvited(); }
    std::vector<MarkerCom*> Movable() {
        std::vector<MarkerCom*> out;
        if (Player* turn = IngameManager::Get().TurnPlayer())
            for (MarkerCom* m : turn->markerList)
                if (MarkerView::Highlighted(*m)) out.push_back(m);
        return out;
    }
    // The position counts from 0, so adding it to Digit1 gives the token's key. It needs a turn
    // player.
    int NumberOf(const MarkerCom* m) {
        const auto& list = IngameManager::Get().TurnPlayer()->markerList;
        return int(std::find(list.begin(), list.end(), m) - list.begin());
    }
};

TEST_F(KeyboardMatch, AWholeTwoSeatLocalMatchIsPlayedWithKeysOnly) {
    StartLocal(2);
    int rolls = 0, byNumber = 0, byFocus = 0;
    // Each pass runs at least one frame, so the limit ends a match that has stalled, and the
    // assertion after the loop then reports it.
    for (int frame = 0; frame < 400000 && !IngameManager::Get().GameEnd(); ++frame) {
        if (RollInvited()) {
            Press(rolls++ % 2 == 0 ? Key::Space : Key::Enter);
            continue;
        }
        const std::vector<MarkerCom*> movable = Movable();
        if (movable.empty()) {
            Step();
            continue;
        }
        // Choices alternate between number keys and focus. The number key takes the last movable
        // token, so keys other than 1 get used too.
        if ((byNumber + byFocus) % 2 == 0) {
            Press(Key(int(Key::Digit1) + NumberOf(movable.back())));
            ++byNumber;
        } else {
            Press(Key::Tab);
            ASSERT_NE(Keys().Focused(), nullptr);
            ASSERT_NE(Keys().Ring(), nullptr);
            EXPECT_EQ(Keys().Ring()->Parent(), &Keys().Focused()->GetGameObject());
            Press(Key::Enter);
            EXPECT_EQ(Keys().Ring(), nullptr);
            ++byFocus;
        }
    }
    ASSERT_TRUE(IngameManager::Get().GameEnd());
    EXPECT_GT(rolls, 20);
    EXPECT_GT(byNumber, 3);
    EXPECT_GT(byFocus, 3);
    Step(200);  // the result comes up
    ASSERT_TRUE(Shown("GameTotalResultUI") || Shown("GameResultUI"));
    Press(Key::Enter);  // its main action: to the lobby
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
}

TEST_F(KeyboardMatch, FocusCyclesOverTheMovableTokensBothWays) {
    doubles.random->SetInts({6, 6, 6});
    doubles.random->SetFloats({0.99f});
    StartLocal(2);
    // Rolls until two tokens can be chosen, as cycling over a single one would prove nothing.
    for (int i = 0; i < 600 && Movable().size() < 2; ++i) {
        if (RollInvited())
            Press(Key::Space);
        else
            Step();
    }
    const std::vector<MarkerCom*> movable = Movable();
    ASSERT_GE(movable.size(), 2u);
    // With nothing focused, the first press lands on the first token. The focus then runs 0, 1, 0
    // and round to the last.
    Press(Key::Right);
    EXPECT_EQ(Keys().Focused(), movable[0]);
    Press(Key::Tab);
    EXPECT_EQ(Keys().Focused(), movable[1]);
    Press(Key::BackTab);
    Press(Key::Left);  // past the first: round to the last
    EXPECT_EQ(Keys().Focused(), movable.back());
    Press(Key::Space);  // not a roll while a token is to be chosen
    EXPECT_FALSE(Dice().RollAniPlaying());
    EXPECT_EQ(Keys().Focused(), movable.back());
}

TEST_F(KeyboardMatch, KeysDoNothingUnderAPopupAndEnterAnswersItsMainAction) {
    StartLocal(2);
    ASSERT_TRUE(RollInvited());
    Screen().ShowSavePopup();
    Step();
    Press(Key::Space);
    EXPECT_FALSE(Dice().RollAniPlaying());
    Press(Key::Digit1);
    EXPECT_TRUE(Shown("SaveGamePopup"));
    // Counted before the answer, because saves from elsewhere may already be in the list.
    const std::size_t saved = SaveManager::Get().LoadSaveDataList().size();
    Press(Key::Enter);  // Yes: the game is saved and the match left, nothing rolled
    Step(2);
    EXPECT_EQ(SaveManager::Get().LoadSaveDataList().size(), saved + 1);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
}

}  // namespace
