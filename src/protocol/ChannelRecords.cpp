/*
 * Fills a room's player record from an account, overwriting all twelve fields.
 */
#include "protocol/ChannelRecords.h"

void USER_INFO_RECORD::Parse(const USER_BASIC_INFO& info) {
    iUid = info.iUid;
    szNickname = info.szNickname;
    szNationCode = info.szNationCode;
    szPicUrl = info.szPicUrl;
    bAvatarIcon = info.bAvatarIcon;
    iLevel = info.iLevel;
    iGameMoney = info.iGameMoney;
    iCash = info.iCash;
    // Counts set before the call are lost, so fill them in afterwards.
    iWinCount = 0;
    iLoseCount = 0;
    iWinCountAi = 0;
    iLoseCountAi = 0;
}
