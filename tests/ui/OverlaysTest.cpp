// The overlay base, the options page and the about page.
#include "EditorTestSupport.h"
#include "UiTestSupport.h"

#include "library/SoundLibrary.h"
#include "ui/look/Palette.h"
#include "ui/overlays/AboutOverlay.h"
#include "ui/overlays/OptionsOverlay.h"

namespace qm::test {

namespace {

using qm::test::EditorFixture;

// A named group for the page tests; everything else comes from EditorFixture.
class Pages : public EditorFixture
{};

// For both pages, a press at the panel centre keeps the page shown, a press one pixel left of the
// panel hides it, and the close button hides it as well.
TEST_F(Pages, ClicksOutsideThePanelHideInsideDoNot)
{
    auto& shell = openEditor();
    qm::ui::Overlay* pages[] = { &shell.getOptionsOverlay(), &shell.getAboutOverlay() };
    for (auto* page : pages)
    {
        page->setVisible(true);
        const auto panel = page->getPanel();
        page->mouseDown(qm::test::mouseAt(*page, static_cast<float>(panel.getCentreX()),
                                          static_cast<float>(panel.getCentreY()), qm::test::pressed()));
        EXPECT_TRUE(page->isVisible()) << page->getPageTitle();
        page->mouseDown(qm::test::mouseAt(*page, static_cast<float>(panel.getX() - 1), static_cast<float>(panel.getY()),
                                          qm::test::pressed()));
        EXPECT_FALSE(page->isVisible()) << page->getPageTitle();
        page->setVisible(true);
        page->getCloseButton().onClick();
        EXPECT_FALSE(page->isVisible());
    }
}

// Both panels centre on x 640: 410 + 460 / 2 and 320 + 640 / 2. Each close button sits 8 pixels in
// from its panel's top-right corner, for example 870 - 8 - 26 = 836 and 126 + 8 = 134. The
// sections sit 24 in from the panel edge: 410 + 24 = 434, with width 460 - 48 = 412.
TEST_F(Pages, PanelsAndCloseButtonsSitWhereDesigned)
{
    auto& shell = openEditor();
    auto& options = shell.getOptionsOverlay();
    EXPECT_EQ(options.getPanel(), juce::Rectangle<int>(410, 126, 460, 588));
    EXPECT_EQ(options.getCloseButton().getBounds(), juce::Rectangle<int>(836, 134, 26, 22));
    EXPECT_EQ(options.getSizeBox().getBounds(), juce::Rectangle<int>(606, 180, 240, 26));
    EXPECT_EQ(options.getTooltipsBox().getBounds(), juce::Rectangle<int>(606, 282, 240, 26));
    EXPECT_EQ(options.getMpeBox().getBounds(), juce::Rectangle<int>(606, 316, 240, 26));
    EXPECT_EQ(options.getRescanButton().getBounds(), juce::Rectangle<int>(646, 360, 160, 30));
    EXPECT_EQ(options.getTuningSection().getBounds(), juce::Rectangle<int>(434, 404, 412, 112));
    EXPECT_EQ(options.getMidiLearnSection().getBounds(), juce::Rectangle<int>(434, 530, 412, 128));

    auto& about = shell.getAboutOverlay();
    EXPECT_EQ(about.getPanel(), juce::Rectangle<int>(320, 170, 640, 500));
    EXPECT_EQ(about.getCloseButton().getBounds(), juce::Rectangle<int>(926, 178, 26, 22));
    EXPECT_EQ(about.getWebLink().getBounds(), juce::Rectangle<int>(340, 630, 600, 24));
    EXPECT_EQ(about.getSupportLink().getBounds(), juce::Rectangle<int>(400, 481, 300, 20));
}

TEST_F(Pages, TuningBlockShowsTheLoadedScaleAndMapAndResets)
{
    auto& shell = openEditor();
    auto& section = shell.getOptionsOverlay().getTuningSection();
    EXPECT_EQ(section.getScaleLine(), "Scale: twelve equal steps");
    auto& tuning = processor->getTuning();
    // An empty result means the load succeeded. The scale text gives a description, a note count
    // and then one interval per line.
    ASSERT_EQ(tuning.loadScale("Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", "just.scl"), "");
    ASSERT_EQ(tuning.loadKeyboardMap("0\n0\n127\n60\n69\n432.0\n0\n", "a432.kbm"), "");
    // The page's lines are only refreshed when it is shown, which is why showOptions comes before
    // the checks.
    shell.showOptions(); // shows what the instance plays now
    EXPECT_EQ(section.getScaleLine(), juce::String::fromUTF8("Scale: just.scl \xe2\x80\x94 Just major"));
    EXPECT_EQ(section.getMapLine(), juce::String::fromUTF8("Map: a432.kbm \xe2\x80\x94 Key 69 plays 432.00 Hz"));

    section.showResult(tuning.loadScale("Broken\n2\nfifth\n2/1\n", "broken.scl"));
    EXPECT_TRUE(section.getProblem().startsWith("Line 3:")) << section.getProblem();
    EXPECT_TRUE(section.getScaleLine().contains("just.scl"));

    // Reset drops both the scale and the map and clears the problem text.
    section.getResetButton().onClick();
    EXPECT_EQ(section.getScaleLine(), "Scale: twelve equal steps");
    EXPECT_TRUE(section.getProblem().isEmpty());
    EXPECT_FALSE(tuning.hasScale());
    EXPECT_FALSE(tuning.hasKeyboardMap());
}

TEST_F(Pages, OverlayDimsTheEditorAndOutlinesItsPanel)
{
    auto& shell = openEditor();
    auto& about = shell.getAboutOverlay();
    about.setVisible(true);
    const auto image = qm::test::render(about);
    // Outside the panel the overlay's dark fill shows through. At the middle of the panel's top
    // edge, the outline is close to the accent colour.
    EXPECT_TRUE(qm::test::closeTo(image.getPixelAt(5, 5), juce::Colour(0xff020814), 12));
    const auto panel = about.getPanel();
    EXPECT_TRUE(qm::test::closeTo(image.getPixelAt(panel.getCentreX(), panel.getY()), qm::ui::Palette::accent, 60));
}

// The box ids are percentages, so zoom 1.25 selects id 125. Dragging the window to 1000 wide gives
// 1000 / 1280 = 78%, which no item matches: the text shows "78 %" and the selected id is 0. That
// is why choosing 100 must still change the size back to 1280.
TEST_F(Pages, InterfaceSizeShowsTheRealScaleAndEveryItemStaysChoosable)
{
    auto& shell = openEditor();
    auto& options = shell.getOptionsOverlay();
    auto& sizes = options.getSizeBox();
    shell.setZoom(1.25f);
    options.showCurrentValues();
    EXPECT_EQ(sizes.getSelectedId(), 125);
    EXPECT_EQ(sizes.getNumItems(), 12);
    EXPECT_EQ(sizes.getItemText(0), "50 %");

    shell.showOptions();
    shell.setSize(1000, 656); // the window's corner dragged with the page open
    EXPECT_EQ(sizes.getSelectedId(), 0);
    EXPECT_EQ(sizes.getText(), "78 %");
    sizes.setSelectedId(100, juce::sendNotificationSync);
    EXPECT_EQ(shell.getWidth(), 1280) << "100 % is a choice again";
    EXPECT_EQ(sizes.getSelectedId(), 100);
}

// 175 gives 1280 * 1.75 = 2240 wide, and the choice is stored under "uiZoom".
TEST_F(Pages, ChoosingASizeZoomsAndStoresIt)
{
    auto& shell = openEditor();
    shell.getOptionsOverlay().getSizeBox().setSelectedId(175, juce::sendNotificationSync);
    EXPECT_EQ(shell.getWidth(), 2240);
    EXPECT_EQ(settings().getIntValue("uiZoom"), 175);
}

// Channel ids are channel + 1, with id 1 meaning channel 0, shown as "Omni", so id 17 is channel
// 16. Velocity ids are curve + 1, so id 3 is curve 2. Both are stored in settings.
TEST_F(Pages, MidiChannelAndVelocityCurveAreStored)
{
    auto& shell = openEditor();
    auto& options = shell.getOptionsOverlay();
    options.getChannelBox().setSelectedId(17, juce::sendNotificationSync);
    EXPECT_EQ(processor->getMidiChannel(), 16);
    EXPECT_EQ(settings().getIntValue("midiChannel", -1), 16);
    EXPECT_EQ(options.getChannelBox().getText(), "Channel 16");
    options.getChannelBox().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(processor->getMidiChannel(), 0);
    EXPECT_EQ(settings().getIntValue("midiChannel", -1), 0);
    EXPECT_EQ(options.getChannelBox().getText(), "Omni");

    options.getVelocityBox().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(processor->getVelocityCurve(), 2);
    EXPECT_EQ(settings().getIntValue("velCurve", -1), 2);
}

// MPE belongs to the instance: the page switches it without touching the
// player's settings, and shows it switched by a controller when it opens.
TEST_F(Pages, MpeIsTheInstancesOption)
{
    auto& shell = openEditor();
    auto& options = shell.getOptionsOverlay();
    options.getMpeBox().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_TRUE(processor->isMpeOn());
    EXPECT_FALSE(settings().containsKey("mpe"));
    options.getMpeBox().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_FALSE(processor->isMpeOn());

    // Hiding and showing the page reloads its values, so the box picks up MPE switched on outside
    // it.
    processor->setMpe(true); // as the zone configuration message does
    options.setVisible(false);
    options.setVisible(true);
    EXPECT_EQ(options.getMpeBox().getSelectedId(), 2);
}

TEST_F(Pages, TooltipsAreOnUntilSwitchedOff)
{
    // The key must be absent, so that "on" can only come from the default.
    ASSERT_FALSE(settings().containsKey("tooltips"));
    auto& shell = openEditor();
    auto& box = shell.getOptionsOverlay().getTooltipsBox();
    EXPECT_EQ(box.getText(), "Tooltips on");
    box.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FALSE(settings().getBoolValue("tooltips", true));
    // The tooltip delay is applied on the editor's update, which switches tooltips off through
    // their off delay.
    shell.updateFromProcessor();
    EXPECT_EQ(shell.getTooltipDelay(), qm::ui::QuenmoraEditor::kTooltipsOffDelayMs);
}

// Rescan must drop a bank whose file was deleted after the editor opened.
TEST_F(Pages, RescanForgetsABankDeletedOutside)
{
    auto& library = processor->library;
    const int gone = library.newBank("Gone Soon");
    const juce::File file = library.banks[static_cast<size_t>(gone)].bankFile;
    ASSERT_TRUE(file.existsAsFile());
    auto& shell = openEditor();
    file.deleteFile();
    shell.getOptionsOverlay().getRescanButton().onClick();
    for (const auto& bank : library.banks)
        EXPECT_NE(bank.name, "Gone Soon");
}

TEST_F(Pages, AboutNamesTheMakersPages)
{
    auto& shell = openEditor();
    auto& about = shell.getAboutOverlay();
    // toString(false) leaves out URL parameters, so the links compare as exact strings.
    EXPECT_EQ(about.getWebLink().getURL().toString(false), "https://tallowin.example/quenmora");
    EXPECT_EQ(about.getSupportLink().getURL().toString(false), "mailto:support@tallowin.example");
}

} // namespace

} // namespace qm::test
