#pragma once
// A named clip for the Animation player: a length in seconds and a function that poses the
// object at a normalised time (0 at the start, 1 at the end). Clips are code, not files:
//     rt::AnimationClip{"Marker_Jump01", 0.15f, [](rt::GameObject& o, float t) {
//         o.SetLocalScale(1 + 0.2f * std::sin(t * 3.14159f)); }}
#include <functional>
#include <string>

namespace rt {

class GameObject;

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds at speed 1
    std::function<void(GameObject&, float normalizedTime)> sample;
    bool loop = false;  // starts over at the end instead of stopping
};

}  // namespace rt
