// A processor on a temporary user folder with the editor's look installed,
// and the whole editor built on it when a test asks for it.
#pragma once

#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"
#include "tests/support/ScopedHome.h"
#include "ui/browser/BrowserOverlay.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/draw/DrawOverlay.h"
#include "ui/editor/QuenmoraEditor.h"
#include "ui/editor/WindowZoom.h"
#include "ui/look/Look.h"
#include "ui/overlays/AboutOverlay.h"
#include "ui/overlays/OptionsOverlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        qm::ui::overrideUsableScreenArea(juce::Rectangle<int>()); // sizes as stored, whatever screen the tests see
        processor = std::make_unique<InitialSoundProcessor>();
        processor->setPlayConfigDetails(0, 2, 44100.0, 512);
        processor->prepareToPlay(44100.0, 512);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        qm::ui::overrideUsableScreenArea(std::nullopt);
    }

    qm::ui::QuenmoraEditor& openEditor()
    {
        editor = std::make_unique<qm::ui::QuenmoraEditor>(*processor);
        return *editor;
    }

    float value(int row) { return qm::ui::plainValue(processor->parameters, row); }
    void set(int row, float plain)
    {
        qm::ui::setPlainValueAsGesture(*qm::ui::parameterOf(processor->parameters, row), plain);
    }

    juce::PropertiesFile& settings() { return processor->getSettings(); }

    ScopedHome home; // before the processor: its library scans the user folder
    qm::ui::Look look;
    std::unique_ptr<QuenmoraProcessor> processor;
    std::unique_ptr<qm::ui::QuenmoraEditor> editor;
};

} // namespace qm::test
