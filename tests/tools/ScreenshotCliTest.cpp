// quenmora screenshot: components drawn offscreen into PNG files.
#include "CliRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace qm::test {

namespace {

// Runs the CLI screenshot command as a child process and inspects the PNG files it writes with
// JUCE's image loader. The fixture owns one temporary directory, which SetUp creates. file names a
// child of that directory, and load decodes a PNG, giving an invalid image when the file is
// missing or unreadable. expectPictureSize draws into sized.png, reusing that path on every call,
// and checks the picture's dimensions. The tests cover the component list, sizes at each zoom, the
// gallery sheet, pages dimming the editor, the hover value, and the exit codes and one-line
// messages for bad arguments or an unwritable target.
class Screenshot : public ::testing::Test
{
protected:
    void SetUp() override { dir.getFile().createDirectory(); }
    juce::File file(const char* name) const { return dir.getFile().getChildFile(name); }
    static juce::Image load(const juce::File& f) { return juce::ImageFileFormat::loadFrom(f); }

    // Draws with these arguments and checks the size of the picture.
    void expectPictureSize(const juce::StringArray& args, int width, int height) const
    {
        const auto out = file("sized.png");
        juce::StringArray command { "screenshot", "--out", out.getFullPathName() };
        command.addArray(args);
        const auto run = qm::test::runCli(command);
        // An ASSERT failing here returns from the helper only, so the caller's loop still runs its
        // remaining cases.
        ASSERT_EQ(run.exitCode, 0) << command.joinIntoString(" ") << "\n" << run.output;
        const auto image = load(out);
        ASSERT_TRUE(image.isValid()) << command.joinIntoString(" ");
        EXPECT_EQ(image.getWidth(), width) << command.joinIntoString(" ");
        EXPECT_EQ(image.getHeight(), height) << command.joinIntoString(" ");
    }

    juce::TemporaryFile dir;
};

TEST_F(Screenshot, ListsEveryComponent)
{
    const auto run = qm::test::runCli({ "screenshot", "--component", "list" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each name must appear followed by a tab, so "knob" cannot be satisfied by "knob-small"
    // alone.
    for (const char* name :
         { "editor",   "gallery",   "knob",    "knob-small", "knob-bipolar", "knob-disabled", "choice",
           "toggle",   "segmented", "panel",   "pitchwheel", "modwheel",     "keyboard",      "waveview",
           "osccycle", "subcycle",  "envview", "lfoview",    "filterview",   "matrix",        "header" })
        EXPECT_TRUE(run.output.contains(juce::String(name) + "\t")) << name;
}

TEST_F(Screenshot, DrawsAtTheGivenZoom)
{
    const struct
    {
        const char* zoom;
        int width, height;
    } cases[] = { { "1", 354, 152 }, { "2.5", 885, 380 }, { "0.5", 177, 76 } };
    for (const auto& c : cases)
        expectPictureSize({ "--component", "waveview", "--zoom", c.zoom, "--set", "model=0", "--set", "wavosc=10" },
                          c.width, c.height);
}

TEST_F(Screenshot, GalleryPutsEveryComponentOnOneSheet)
{
    const auto out = file("all.png");
    const auto run = qm::test::runCli({ "screenshot", "--out", out.getFullPathName(), "--component", "gallery" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = load(out);
    ASSERT_TRUE(image.isValid());
    // The sheet is as wide as the editor at zoom 1, and its height only has a lower bound.
    EXPECT_EQ(image.getWidth(), 1280);
    EXPECT_GT(image.getHeight(), 600);
}

TEST_F(Screenshot, WithoutAComponentDrawsTheWholeEditorAtItsZoom)
{
    const struct
    {
        const char* zoom;
        int width, height;
    } cases[] = { { "1", 1280, 840 }, { "0.5", 640, 420 }, { "2.5", 3200, 2100 } };
    for (const auto& c : cases)
        expectPictureSize({ "--zoom", c.zoom }, c.width, c.height);
}

TEST_F(Screenshot, PagesDimTheEditorBehindTheirPanel)
{
    const auto plain = file("plain.png");
    // One picture without any page serves as the reference; the loop loads it again for each page.
    ASSERT_EQ(qm::test::runCli({ "screenshot", "--out", plain.getFullPathName() }).exitCode, 0);
    for (const char* page : { "browser", "options", "about", "draw" })
    {
        const auto out = file("page.png");
        const auto run =
            qm::test::runCli({ "screenshot", "--out", out.getFullPathName(), "--overlay", page, "--preset", "1:3" });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto image = load(out);
        // A corner of the window lies outside every panel: darker than without the page.
        EXPECT_LT(image.getPixelAt(1270, 830).getBrightness(), load(plain).getPixelAt(1270, 830).getBrightness())
            << page;
    }
}

TEST_F(Screenshot, MouseOverAKnobShowsItsValueAsTheLiveEditorDoes)
{
    // The TUNE knob: 28 units at (884, 524), its caption in its 40 unit column below.
    const juce::Rectangle<int> caption(878, 552, 40, 11);
    // Counts caption pixels whose red, green and blue each lie within 40 of the accent's channels.
    // For example, (0x40, 0xd0, 0xf0) counts.
    const auto accentIn = [&](const juce::File& f) {
        const auto image = load(f);
        int n = 0;
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            for (int x = caption.getX(); x < caption.getRight(); ++x)
            {
                const auto c = image.getPixelAt(x, y);
                n += std::abs(c.getRed() - 0x38) < 40 && std::abs(c.getGreen() - 0xd4) < 40
                    && std::abs(c.getBlue() - 0xff) < 40;
            }
        return n;
    };
    const auto idle = file("idle.png");
    const auto hovered = file("hovered.png");
    ASSERT_EQ(qm::test::runCli({ "screenshot", "--out", idle.getFullPathName() }).exitCode, 0);
    // The point 900,538 falls inside the knob: 884 + 28 = 912 and 524 + 28 = 552.
    const auto run = qm::test::runCli({ "screenshot", "--out", hovered.getFullPathName(), "--mouse", "900,538" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The idle picture has no accent pixels in the caption, so any found after hovering come from
    // the shown value.
    EXPECT_EQ(accentIn(idle), 0);
    EXPECT_GT(accentIn(hovered), 20) << "the value in the accent colour";
}

TEST_F(Screenshot, PresetAndOverlayNeedTheirValues)
{
    const auto out = file("bad.png");
    // In order: an unknown page, a preset without a bank:index pair, a negative bank, an index out
    // of range, and a page combined with a single component.
    const juce::StringArray cases[] = {
        { "screenshot", "--out", out.getFullPathName(), "--overlay", "mixer" },
        { "screenshot", "--out", out.getFullPathName(), "--preset", "1" },
        { "screenshot", "--out", out.getFullPathName(), "--preset", "-1:2" },
        { "screenshot", "--out", out.getFullPathName(), "--preset", "0:99999" },
        { "screenshot", "--out", out.getFullPathName(), "--component", "knob", "--overlay", "about" },
    };
    for (const auto& args : cases)
    {
        const auto run = qm::test::runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.joinIntoString(" ");
        EXPECT_TRUE(run.output.startsWith("quenmora screenshot: ")) << run.output;
        // Nothing deletes out between cases, so a file written by any case fails the rest.
        EXPECT_FALSE(out.exists());
    }
}

TEST_F(Screenshot, BadInputFailsWithOneLineAndNoFile)
{
    const auto out = file("bad.png");
    // Among these, zoom 3 and 0.4 are refused while 2.5 and 0.5 succeed elsewhere, and a mouse
    // position without a second coordinate is refused.
    const juce::StringArray cases[] = {
        { "screenshot" },
        { "screenshot", "--out", out.getFullPathName(), "--zoom", "3" },
        { "screenshot", "--out", out.getFullPathName(), "--zoom", "0.4" },
        { "screenshot", "--out", out.getFullPathName(), "--zoom", "big" },
        { "screenshot", "--out", out.getFullPathName(), "--component", "nothing" },
        { "screenshot", "--out", out.getFullPathName(), "--set", "cutoff=99" },
        { "screenshot", "--out", out.getFullPathName(), "--mouse", "3" },
        { "screenshot", "--out", out.getFullPathName(), "--play", "200" },
        { "screenshot", "--out", out.getFullPathName(), "--frobnicate", "1" },
    };
    for (const auto& args : cases)
    {
        const auto run = qm::test::runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.joinIntoString(" ");
        EXPECT_TRUE(run.output.startsWith("quenmora screenshot: ")) << run.output;
        // After trimming the trailing newline, no newline may remain, so the message is one line.
        EXPECT_EQ(run.output.trimEnd().indexOfChar('\n'), -1) << run.output;
        EXPECT_FALSE(out.exists());
    }
}

TEST_F(Screenshot, UnwritableTargetFails)
{
    // The parent folders do not exist. Exit 1 sets a write failure apart from argument errors,
    // which exit with 2.
    const auto run =
        qm::test::runCli({ "screenshot", "--out", file("missing/dir/x.png").getFullPathName(), "--component", "knob" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("cannot write"));
}

} // namespace

} // namespace qm::test
