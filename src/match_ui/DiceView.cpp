#include "match_ui/DiceView.h"

#include <cmath>

#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "runtime/Button.h"
#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"

void DiceView::Awake() {
    rt::GameObject& node = GetGameObject();
    m_dice = GetComponent<DiceCom>();
    node.SetSize(Size, Size);
    m_glow = ui::Box(&node, "Glow", "Circle", 0, 0, GlowSize, GlowSize, rt::Color{1, 0.85f, 0.3f, 0.45f});
    ui::Box(&node, "Shadow", "Panel", 0, 6, Size, Size, rt::Color{0, 0, 0, 0.3f});
    m_base = ui::Box(&node, "Base", "Panel", 0, 0, Size, Size, ui::color::White);
    m_face = ui::Box(&node, "Face", "dice_01", 0, 0, Size * 0.82f, Size * 0.82f);
    m_glow->GetGameObject().SetActive(false);
    node.AddComponent<rt::Button>([this] {
        if (m_dice) m_dice->OnClick_RollDice();
    });
}

// Decides whether the glow shows; the button itself does not ask it. The die must be still and the
// turn must belong to a rollable human seat. Without room info the user id is not compared.
bool DiceView::TapInvited() const {
    if (!m_dice || m_dice->RollAniPlaying() || !IngameManager::Exists()) return false;
    const IngameManager& im = IngameManager::Get();
    const Player* turn = im.TurnPlayer();
    if (!turn || !turn->isRollable() || turn->isAI) return false;
    // Only a match shared on this device lets a tap roll for a seat other than the user's.
    const auto* room = im.GetRoomInfo();
    if (room && room->type != IngameVariables::GameType::Local && turn->userId != im.MyUserId()) return false;
    return true;
}

void DiceView::LateUpdate() {
    if (!m_dice) return;
    const float dt = GetRuntime().DeltaTime();
    m_time += dt;
    const rt::Color c = m_dice->Color();
    if (c.a > 0) m_base->SetColor(c);
    rt::GameObject& faceNode = m_face->GetGameObject();
    if (m_dice->RollAnimationShown()) {
        // Tumbling: a new face every few frames and a wobble.
        if (int(m_time * 18) % 6 != m_tumbleFace - 1) {
            m_tumbleFace = int(m_time * 18) % 6 + 1;
            m_face->SetSpriteName(StringUtil::Format(DiceCom::DiceSpriteNameFormat, m_tumbleFace));
        }
        GetGameObject().SetLocalRotation(std::sin(m_time * 30) * 18);
        GetGameObject().SetLocalScale(1.1f * restScale);
        GetRuntime().WakeIn(0);
    } else {
        GetGameObject().SetLocalRotation(0);
        GetGameObject().SetLocalScale(restScale);
        if (!m_dice->FaceSpriteName().empty() && m_face->SpriteName() != m_dice->FaceSpriteName())
            m_face->SetSpriteName(m_dice->FaceSpriteName());
    }
    faceNode.SetActive(true);
    const bool invite = TapInvited();
    m_glow->GetGameObject().SetActive(invite);
    if (invite) {
        // A slow breath needs few frames: it changes on the runtime's pulse beat only.
        m_glow->GetGameObject().SetLocalScale(1.f +
                                              GlowBreath * std::sin(float(GetRuntime().PulseTime()) * 5));
        GetRuntime().WakeAtNextPulse();
    }
}
