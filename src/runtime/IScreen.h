#pragma once
// The screen the game draws on: its size in pixels and the settings a game asks of it. The window
// implements it; headless runs have none, and callers then assume the design size.
namespace rt {

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool FullScreen() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
    // Keeps the display from dimming or sleeping while the game runs.
    virtual void SetNeverSleep(bool neverSleep) = 0;
};

// A screen of a fixed size that records what is asked of it; for phones' rules in tests.
class FixedScreen : public IScreen {
public:
    FixedScreen(int width, int height) : m_width(width), m_height(height) {}
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool FullScreen() const override { return m_fullScreen; }
    void SetResolution(int width, int height, bool fullScreen) override {
        m_width = width;
        m_height = height;
        m_fullScreen = fullScreen;
    }
    void SetTargetFrameRate(int framesPerSecond) override { m_frameRate = framesPerSecond; }
    int TargetFrameRate() const override { return m_frameRate; }
    void SetNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
    bool NeverSleep() const { return m_neverSleep; }

private:
    int m_width;
    int m_height;
    bool m_fullScreen = false;
    int m_frameRate = 0;
    bool m_neverSleep = false;
};

}  // namespace rt
