// The editor components that `quenmora screenshot` can draw, by name, each
// built on a processor at the size it has on the panel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::cli {

struct ScreenshotSubject
{
    const char* name;
    const char* description;
    std::function<std::unique_ptr<juce::Component>(QuenmoraProcessor&)> make;
};

// Every single component, in the order the gallery shows them.
const std::vector<ScreenshotSubject>& screenshotSubjects();

// The subject of a name; "gallery" is all of them on one sheet. Null when unknown.
std::unique_ptr<juce::Component> makeScreenshotComponent(const std::string& name, QuenmoraProcessor& processor);

constexpr const char* kGalleryName = "gallery";
constexpr const char* kEditorName = "editor";

} // namespace qm::cli
