#pragma once
// Two- and three-component vectors as the wire carries them: floats in component order.

struct XVector2 {
    float x = 0;
    float y = 0;
    bool operator==(const XVector2&) const = default;
};

struct XVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const XVector3&) const = default;
};
