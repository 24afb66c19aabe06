#include "lobby/FriendsInfo_FaceBook.h"

#include "shell/Util.h"

void FriendsInfo_FaceBook::OnEnable() {
    RefreshArea();
}

void FriendsInfo_FaceBook::Update() {
    if (!m_dirtyInfo) return;
    m_dirtyInfo = false;
    RefreshArea();
}

void FriendsInfo_FaceBook::RefreshArea() {
    // Signed in to the social network: never, until its adapter lands.
    const bool loggedIn = false;
    Util::SetActiveObject(m_onList, loggedIn);
    Util::SetActiveObject(m_emptyList, !loggedIn);
    if (m_alreadyInit) return;
    m_alreadyInit = true;
}
