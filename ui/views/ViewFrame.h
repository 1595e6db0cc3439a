// The frame every display draws first, and the change watch that lets a
// display repaint only when something it shows has changed.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace qm::ui {

// Fills the bounds with the display colour and outlines them.
void drawViewFrame(juce::Graphics& g, juce::Rectangle<int> bounds, float corner, juce::Colour outline);

// Remembers the inputs of the last paint; update() says whether they differ.
class ChangeWatch
{
public:
    static int64_t key(float v)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        return bits;
    }
    static int64_t key(int v) { return v; }
    static int64_t key(bool v) { return v ? 1 : 0; }
    static int64_t key(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

    bool update(std::initializer_list<int64_t> now)
    {
        if (last.size() == now.size() && std::equal(now.begin(), now.end(), last.begin()))
            return false;
        last.assign(now.begin(), now.end());
        return true;
    }

private:
    std::vector<int64_t> last;
};

} // namespace qm::ui
