#include "runtime/GameObject.h"
#include "runtime/Runtime.h"
#include "shell/Util.h"

namespace {
// Set once at start-up by the program (and by tests); read by the flags.
BuildPlatform g_buildPlatform = BuildPlatform::Desktop;
}  // namespace

void Util::SetActiveObject(rt::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void Util::PrefabAddChild(rt::GameObject* object, rt::GameObject* parent) {
    if (!object || !parent) return;
    object->SetParent(parent);
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalRotation(0);
    object->SetLocalScale(1.f);
    object->SetLayer(parent->Layer());
}

void Util::SetBuildPlatform(BuildPlatform platform) {
    g_buildPlatform = platform;
}

BuildPlatform Util::GetBuildPlatform() {
    return g_buildPlatform;
}

std::string Util::GetUUID() {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime || !runtime->Device()) return {};
    return runtime->Device()->UniqueIdentifier();
}
