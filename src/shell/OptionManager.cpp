/*
 * Reads, applies and stores the sound switches and the last sign-in ids. Music is pushed to the
 * sound player as a mute, while effects are pulled: the player calls back and reads EffectSound.
 * That field starts false, so effects stay off until Initialize or one of the effect accessors has
 * set it. Without a store, switches read as on, ids read as empty, and setters change only the
 * fields.
 */
#include "shell/OptionManager.h"

#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/SoundManager.h"

OptionManager* OptionManager::Get() {
    return rt::TaggedComponent<OptionManager>(SW_TAG::MANAGER);
}

void OptionManager::Awake() {
    ConnectSoundPlayer();
}

void OptionManager::ConnectSoundPlayer() {
    SoundManager* sound = SoundManager::Get();
    if (!sound) return;
    // The sound player may keep the callback longer than this component lives, so it holds a weak
    // reference.
    rt::WeakRef<OptionManager> self(this);
    // Effects play only while the switch is on; with the options gone there is nothing to ask.
    sound->SetEffectSwitch([self] {
        const OptionManager* options = self.Get();
        return options && options->EffectSound;
    });
}

rt::IPreferences* OptionManager::Store() const {
    rt::IPreferences* store = GetRuntime().SecurePreferences();
    if (!store) DebugUtil::Error("OptionManager : no encrypted preference store; options are not kept");
    return store;
}

bool OptionManager::ReadSwitch(std::string_view key) const {
    const rt::IPreferences* store = Store();
    // A missing key must be caught here, because the fallback of 0 given to GetInt below would
    // read as off.
    if (!store || !store->HasKey(key)) return true;
    return store->GetInt(key, 0) == 1;
}

void OptionManager::WriteSwitch(std::string_view key, bool on) {
    if (rt::IPreferences* store = Store()) store->SetInt(key, on ? 1 : 0);
}

void OptionManager::Initialize() {
    // Connects again because Awake's attempt does nothing if no sound player could be found at
    // that time.
    ConnectSoundPlayer();
    // Reading and setting back turns a missing key into a stored 1 and brings the mute in line
    // with the switch.
    SetBGMSoundOption(GetBGMSoundOption());
    SetEffectSoundOption(GetEffectSoundOption());
}

bool OptionManager::GetBGMSoundOption() {
    // Reading also refreshes the public field, so the two agree after each call.
    BGMSound = ReadSwitch(Keys::BGMSound);
    return BGMSound;
}

void OptionManager::SetBGMSoundOption(bool on) {
    WriteSwitch(Keys::BGMSound, on);
    BGMSound = on;
    if (SoundManager* sound = SoundManager::Get()) sound->m_bgmMute(!on);
}

bool OptionManager::GetEffectSoundOption() {
    EffectSound = ReadSwitch(Keys::EffectSound);
    return EffectSound;
}

void OptionManager::SetEffectSoundOption(bool on) {
    WriteSwitch(Keys::EffectSound, on);
    EffectSound = on;
}

std::string OptionManager::GetLastLoginPCID() const {
    const rt::IPreferences* store = Store();
    return store ? store->GetString(Keys::LastLoginPCID, "") : std::string();
}

void OptionManager::SetLastLoginPCID(std::string_view id) {
    if (rt::IPreferences* store = Store()) store->SetString(Keys::LastLoginPCID, id);
}

std::string OptionManager::GetLastLoginGuestID() const {
    const rt::IPreferences* store = Store();
    return store ? store->GetString(Keys::LastLoginGuestID, "") : std::string();
}

void OptionManager::SetLastLoginGuestID(std::string_view id) {
    if (rt::IPreferences* store = Store()) store->SetString(Keys::LastLoginGuestID, id);
}
