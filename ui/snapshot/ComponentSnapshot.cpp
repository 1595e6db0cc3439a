/*
 * Renders a component offscreen into a software ARGB image and saves images as PNG.
 * renderComponent scales the whole component tree by a zoom over a background fill. writePng
 * writes to a sibling temporary file and renames it over the target only after the stream has
 * closed.
 */
#include "ui/snapshot/ComponentSnapshot.h"

namespace qm::ui {

juce::Image renderComponent(juce::Component& component, float zoom, juce::Colour background)
{
    // Each side is at least one pixel, so a zero-size component or a tiny zoom still gives a valid
    // image; e.g. 300 px at zoom 0.5 gives 150.
    const int width = std::max(1, juce::roundToInt(static_cast<float>(component.getWidth()) * zoom));
    const int height = std::max(1, juce::roundToInt(static_cast<float>(component.getHeight()) * zoom));
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(background);
    // The transform is added after the fill, so the background covers the whole image while the
    // component paints in its own unscaled coordinates.
    g.addTransform(juce::AffineTransform::scale(zoom));
    component.paintEntireComponent(g, true);
    return image;
}

bool writePng(const juce::Image& image, const juce::File& target, juce::String& problem)
{
    const juce::File temporary = target.getSiblingFile(target.getFileName() + ".part");
    temporary.deleteFile();
    {
        juce::FileOutputStream stream(temporary);
        juce::PNGImageFormat png;
        if (!stream.openedOk() || !png.writeImageToStream(image, stream))
        {
            problem = "cannot write '" + target.getFullPathName() + "'";
            temporary.deleteFile();
            return false;
        }
    }
    if (!temporary.moveFileTo(target))
    {
        temporary.deleteFile();
        problem = "cannot replace '" + target.getFullPathName() + "'";
        return false;
    }
    return true;
}

} // namespace qm::ui
