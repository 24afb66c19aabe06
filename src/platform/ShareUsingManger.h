#pragma once
// Sharing a text (the game's store link, a buddy room's number): on this build the text goes to
// the system clipboard, and a short notice on screen tells the user to paste it where they want
// to share it. A plain shared class.
#include <string>

#include "shell/Singleton.h"

class ShareUsingManger : public Singleton<ShareUsingManger> {
public:
    void ShareGame();
    void ShareRoomCode(const std::string& _nickName, int _roomCode);
    // False when there is no clipboard or it refused the text.
    bool Share(const std::string& _contentBody);

    // The text shared last, with its subject, as a share sheet would have been given them.
    std::string m_lastSubject;
    std::string m_lastBody;
};
