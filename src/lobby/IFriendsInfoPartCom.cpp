/*
 * Turns the entries a subclass supplies through HasEntries and FillSlots into rows of a scrolling
 * grid, or shows a placard in their place. Update drives it all: a set m_dirtyInfo leads to
 * Rebuild, which leaves m_buildStep at 2, and later frames bring it down to 0 while the loading
 * popup is up. Build makes the nodes that these steps fill and switch.
 */
#include "lobby/IFriendsInfoPartCom.h"

#include <algorithm>

#include "lobby/FriendSlotInfo.h"
#include "lobby/LobbyUI.h"
#include "runtime/GameObject.h"
#include "runtime/Grid.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "shell/Util.h"
#include "ui/UIHandler_LoadingPopup.h"

namespace {

constexpr float ListWidth = 580;
constexpr float ListHeight = 640;
constexpr float RowHeight = 104;

}  // namespace

void IFriendsInfoPartCom::Build(rt::GameObject* parent, const std::string& emptyKey,
                                const std::string& emptyFallback) {
    rt::GameObject& root = GetGameObject();
    m_onList = ui::Node(&root, "OnList", 0, 0, ListWidth, ListHeight);
    m_scrollView = m_onList->AddComponent<rt::ScrollView>(rt::ScrollView::Movement::Vertical);
    // The y is -640 / 2 + 104 / 2 = -268, so the first row's centre lies half a row inside the
    // list's edge.
    rt::GameObject* content = ui::Node(m_onList, "Grid", 0, -ListHeight / 2 + RowHeight / 2, ListWidth, 0);
    m_grid = content->AddComponent<rt::Grid>(ListWidth, RowHeight, 0, rt::Grid::Arrangement::Vertical);
    m_scrollView->SetContent(content);
    m_emptyList = ui::Node(&root, "EmptyList", 0, 0, ListWidth, ListHeight);
    ui::Box(m_emptyList, "Icon", "Gift", 0, -80, 140, 140, ui::color::Secondary);
    lobbyui::LText(m_emptyList, "Text", emptyKey, emptyFallback, 0, 60, 520, 90, ui::text::Body,
                   ui::color::Secondary);
    m_onList->SetActive(false);
    (void)parent;
}

void IFriendsInfoPartCom::Update() {
    if (m_buildStep > 0) {
        // The frame after the slots were made lays the grid out (when the tab does it here);
        // from the next one on, the overlay goes as soon as every slot is ready.
        if (m_buildStep == 2) {
            if (!LayOutFirst()) LayOut();
            m_buildStep = 1;
            return;
        }
        // An empty list passes this test at once, so a FillSlots that added no row still gets the
        // overlay closed.
        if (!std::all_of(m_friendSlotList.begin(), m_friendSlotList.end(),
                         [](const FriendSlotInfo* s) { return s->IsCompleteReady(); }))
            return;
        m_buildStep = 0;
        if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup();
        return;
    }
    // A mark set during a build is kept, since the branch above returns first, and is served on a
    // frame after the overlay has closed.
    if (!m_dirtyInfo) return;
    m_dirtyInfo = false;
    Rebuild();
}

void IFriendsInfoPartCom::ClearSlots() {
    // Hidden at once: the grid lays out before the destroyed rows are gone at the frame's end.
    for (FriendSlotInfo* slot : m_friendSlotList) {
        slot->GetGameObject().SetActive(false);
        GetRuntime().Destroy(&slot->GetGameObject());
    }
    m_friendSlotList.clear();
}

FriendSlotInfo* IFriendsInfoPartCom::AddSlot() {
    FriendSlotInfo* slot = FriendSlotInfo::Create(m_grid ? &m_grid->GetGameObject() : &GetGameObject(),
                                                  "Slot_" + std::to_string(m_friendSlotList.size() + 1));
    // The type is set before the caller passes the row its data. Recording the slot lets
    // ClearSlots destroy it and Update wait for it.
    slot->SetFriendType(GetFriendType());
    m_friendSlotList.push_back(slot);
    return slot;
}

void IFriendsInfoPartCom::LayOut() {
    if (m_grid) m_grid->Reposition();
    if (m_scrollView) m_scrollView->ResetPosition();
}

void IFriendsInfoPartCom::Rebuild() {
    ClearSlots();
    if (!HasEntries()) {
        Util::SetActiveObject(m_onList, false);
        Util::SetActiveObject(m_emptyList, true);
        return;
    }
    Util::SetActiveObject(m_onList, true);
    Util::SetActiveObject(m_emptyList, false);
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->ShowLoadingPopup();
    FillSlots();
    if (LayOutFirst()) LayOut();
    // Set on both layout paths: the next Update takes the 2 to 1, and the frames after it poll the
    // slots.
    m_buildStep = 2;
}
