/*
 * Describes message bodies as structs whose Fields template hands the members to an IO object in
 * wire order, so one list serves both reading and writing. The static Id stays out of the body:
 * AssembleMessage puts it in the packet header, and MessageRegistry uses it to pick the struct for
 * an incoming body. The Id's enum type also marks the direction, since the registry refuses at
 * compile time an Id of the other enum. Answers with a conditional layout send their error code
 * first and stop there when it is not 0.
 */
#pragma once
// Key exchange, sign-in, accounts and the user's totals.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/C2S.h"
#include "protocol/ChannelRecords.h"
#include "protocol/S2C.h"
#include "protocol/XBinaryRecord.h"

// Keep-alive; the client never sends it, a server may receive it.
struct CS_CLIENT_ALIVE_SND : XBinaryRecord<CS_CLIENT_ALIVE_SND> {
    static constexpr C2S Id = C2S::CS_CLIENT_ALIVE_SND;

    // With no fields the body is empty, so the whole packet is the 14-byte header and its len is
    // 14.
    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_CLIENT_ALIVE_SND&) const = default;
};

// Opens the key exchange; travels readable (the private key is still 0).
struct CS_ENCRYPT_KEY_REQ : XBinaryRecord<CS_ENCRYPT_KEY_REQ> {
    static constexpr C2S Id = C2S::CS_ENCRYPT_KEY_REQ;

    std::int32_t iClientPacketVersion = 0;

    template <class IO>
    void Fields(IO& io) {
        // One 32-bit value makes a 4-byte body, so the packet's len is 18.
        io(iClientPacketVersion);
    }
    bool operator==(const CS_ENCRYPT_KEY_REQ&) const = default;
};

// Signs in with the platform type and the platform user id.
struct CS_LOGIN_REQ : XBinaryRecord<CS_LOGIN_REQ> {
    static constexpr C2S Id = C2S::CS_LOGIN_REQ;

    std::uint8_t bFlatformType = 0;
    std::string szFlatformId;

    template <class IO>
    void Fields(IO& io) {
        // The order of the arguments is the wire layout. Member names never travel, so renaming
        // one is harmless while moving one changes the protocol.
        io(bFlatformType, szFlatformId);
    }
    bool operator==(const CS_LOGIN_REQ&) const = default;
};

// Creates an account for the platform user.
struct CS_MEMBER_REGIST_REQ : XBinaryRecord<CS_MEMBER_REGIST_REQ> {
    static constexpr C2S Id = C2S::CS_MEMBER_REGIST_REQ;

    std::uint8_t bFlatformType = 0;
    std::string szPlatformId;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicImgUrl;
    std::uint8_t bAvatarIcon = 0;

    template <class IO>
    void Fields(IO& io) {
        // Four strings stand side by side here. Swapping two of them would still compile and
        // parse, but the values would land in the wrong members.
        io(bFlatformType, szPlatformId, szNickname, szNationCode, szPicImgUrl, bAvatarIcon);
    }
    bool operator==(const CS_MEMBER_REGIST_REQ&) const = default;
};

// Changes the profile (the nickname stays).
struct CS_MEMBER_EDIT_REQ : XBinaryRecord<CS_MEMBER_EDIT_REQ> {
    static constexpr C2S Id = C2S::CS_MEMBER_EDIT_REQ;

    // The body carries neither platform id nor nickname, so this number is its only reference to
    // an account.
    std::int32_t iUid = 0;
    std::string szNationCode;
    std::string szPicImgUrl;
    std::uint8_t bAvatarIcon = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iUid, szNationCode, szPicImgUrl, bAvatarIcon);
    }
    bool operator==(const CS_MEMBER_EDIT_REQ&) const = default;
};

// Links the social-network id and picture to the account.
struct CS_MY_BUDDY_ID_REGIST : XBinaryRecord<CS_MY_BUDDY_ID_REGIST> {
    static constexpr C2S Id = C2S::CS_MY_BUDDY_ID_REGIST;

    std::uint8_t byPlatformType = 0;
    std::string szPlatformId;
    std::string szPicImgUrl;

    template <class IO>
    void Fields(IO& io) {
        // Begins like CS_CONNECTACCOUNT_REQ, a type byte and an id, but adds the picture string;
        // the id in the header is what tells the two bodies apart.
        io(byPlatformType, szPlatformId, szPicImgUrl);
    }
    bool operator==(const CS_MY_BUDDY_ID_REGIST&) const = default;
};

// Links a play-services account.
struct CS_CONNECTACCOUNT_REQ : XBinaryRecord<CS_CONNECTACCOUNT_REQ> {
    static constexpr C2S Id = C2S::CS_CONNECTACCOUNT_REQ;

    std::uint8_t byPlatformType = 0;
    std::string strPlatformId;

    template <class IO>
    void Fields(IO& io) {
        io(byPlatformType, strPlatformId);
    }
    bool operator==(const CS_CONNECTACCOUNT_REQ&) const = default;
};

// A request the server could not take.
struct SC_PACK_ERROR_CODE : XBinaryRecord<SC_PACK_ERROR_CODE> {
    static constexpr S2C Id = S2C::SC_PACK_ERROR_CODE;

    // Signed 16 bits, the same width as the leading code of the other answers here.
    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_PACK_ERROR_CODE&) const = default;
};

// Keep-alive answer; no effect.
struct SC_CLIENT_ALIVE_RET : XBinaryRecord<SC_CLIENT_ALIVE_RET> {
    static constexpr S2C Id = S2C::SC_CLIENT_ALIVE_RET;

    // An empty body must still be registered under its Id, or the registry reports the packet as
    // Unregistered instead of Ok.
    template <class IO>
    void Fields(IO&) {}
    bool operator==(const SC_CLIENT_ALIVE_RET&) const = default;
};

// The key answer; on code 0 the private key for every later body.
struct SC_ENCRYPT_KEY_RES : XBinaryRecord<SC_ENCRYPT_KEY_RES> {
    static constexpr S2C Id = S2C::SC_ENCRYPT_KEY_RES;

    std::int16_t sErrorCode = 0;
    std::int32_t iServerPacketVersion = 0;
    // Belongs to the whole connection, unlike HEADER::key, which travels with one packet; the two
    // are combined by XOR to scramble a body.
    std::uint32_t iEncryptKey = 0;

    template <class IO>
    void Fields(IO& io) {
        // The code needs a call of its own: when reading, sErrorCode holds the received value only
        // after this line, and the next line branches on it.
        io(sErrorCode);
        // A refusal is 2 bytes long and a success 2 + 4 + 4 = 10. Reading on after a refusal would
        // run past the end of the body and turn a valid answer into a ParsingError.
        if (sErrorCode != 0) return;
        io(iServerPacketVersion, iEncryptKey);
    }
    bool operator==(const SC_ENCRYPT_KEY_RES&) const = default;
};

// The account, or the code for an unknown account; six bytes the client does not use follow the
// account.
struct SC_LOGIN_RES : XBinaryRecord<SC_LOGIN_RES> {
    static constexpr S2C Id = S2C::SC_LOGIN_RES;

    std::int16_t sErrorCode = 0;
    USER_BASIC_INFO userBasicInfo;
    // These members have to stay although unused: a body must parse to its exact length, and 1 + 1
    // + 4 bytes left over would make the login answer fail.
    std::uint8_t byReserved1 = 0;
    std::uint8_t byReserved2 = 0;
    std::int32_t iReserved3 = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
        // After a refusal the account keeps its default values, so check sErrorCode before using
        // userBasicInfo.
        if (sErrorCode != 0) return;
        io(userBasicInfo, byReserved1, byReserved2, iReserved3);
    }
    bool operator==(const SC_LOGIN_RES&) const = default;
};

// The new account.
struct SC_MEMBER_REGIST_RES : XBinaryRecord<SC_MEMBER_REGIST_RES> {
    static constexpr S2C Id = S2C::SC_MEMBER_REGIST_RES;

    std::int16_t sErrorCode = 0;
    USER_BASIC_INFO userBasicInfo;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
        if (sErrorCode != 0) return;
        io(userBasicInfo);
    }
    // Compares the account even when sErrorCode is not 0. A refusal whose account was filled in
    // before sending therefore differs from the one read back, as the account is not written.
    bool operator==(const SC_MEMBER_REGIST_RES&) const = default;
};

// The edited account.
struct SC_MEMBER_EDIT_RES : XBinaryRecord<SC_MEMBER_EDIT_RES> {
    static constexpr S2C Id = S2C::SC_MEMBER_EDIT_RES;

    std::int16_t sErrorCode = 0;
    USER_BASIC_INFO userBasicInfo;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
        // The same rule as in the login answer: the account follows only code 0, and both sides
        // must apply it alike.
        if (sErrorCode != 0) return;
        io(userBasicInfo);
    }
    bool operator==(const SC_MEMBER_EDIT_RES&) const = default;
};

// Level, experience and win/loss counts of the signed-in user.
struct SC_USER_GAME_INFO : XBinaryRecord<SC_USER_GAME_INFO> {
    static constexpr S2C Id = S2C::SC_USER_GAME_INFO;

    std::int16_t sLevel = 0;
    std::int32_t iExp = 0;
    std::int32_t iExpMinThisLevel = 0;
    std::int32_t iExpMaxThisLevel = 0;
    std::int32_t iWinCount = 0;
    std::int32_t iLoseCount = 0;
    std::int32_t iWinCountAI = 0;
    std::int32_t iLoseCountAI = 0;

    template <class IO>
    void Fields(IO& io) {
        // The body is fixed at 2 + 7 * 4 = 30 bytes. The seven 32-bit values have no markers
        // between them, so their order alone tells wins from losses.
        io(sLevel, iExp, iExpMinThisLevel, iExpMaxThisLevel, iWinCount, iLoseCount, iWinCountAI,
           iLoseCountAI);
    }
    bool operator==(const SC_USER_GAME_INFO&) const = default;
};

// The two balances as a body of 8 bytes, with no error code in front.
struct SC_USER_MONEY_INFO : XBinaryRecord<SC_USER_MONEY_INFO> {
    static constexpr S2C Id = S2C::SC_USER_MONEY_INFO;

    std::int32_t iGameMoney = 0;  // coins
    std::int32_t iCash = 0;       // crystals

    template <class IO>
    void Fields(IO& io) {
        io(iGameMoney, iCash);
    }
    bool operator==(const SC_USER_MONEY_INFO&) const = default;
};

// The answer to CS_CONNECTACCOUNT_REQ: the code is the whole body, so there is no early return as
// in the answers that carry an account.
struct SC_CONNECTACCOUNT_RES : XBinaryRecord<SC_CONNECTACCOUNT_RES> {
    static constexpr S2C Id = S2C::SC_CONNECTACCOUNT_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_CONNECTACCOUNT_RES&) const = default;
};
