// Draws the resource archives: vantor_art <resources folder> <sheets folder> <archive>...
// Each archive becomes "<archive>.rsc" (a zip of PNG images at its root) and "<archive>-sheet.png", a
// contact sheet of every image (strips show five of their frames). The same bytes on every run: no
// clock, locale or system font goes in.
#include "gui/RigloftLookAndFeel.h"
#include "tools/art/AmpArt.h"
#include "tools/art/CommonsArt.h"
#include "tools/art/IconArt.h"
#include "tools/art/Materials.h"
#include "tools/art/PedalArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
struct Drawn
{
    juce::String name;
    int frames;
    juce::Image image;
};

bool writeAtomically (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (!target.getParentDirectory().createDirectory())
        return false;
    const auto temporary = target.getSiblingFile (target.getFileName() + ".part");
    if (!temporary.replaceWithData (bytes.getData(), bytes.getSize()))
        return false;
    return temporary.moveFileTo (target);
}

juce::MemoryBlock png (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat format;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image contactSheet (const juce::String& archive, const std::vector<Drawn>& images)
{
    const int cell = 168;
    const int caption = 22;
    const int columns = 6;
    int rows = 0;
    int column = columns;
    for (const auto& d : images)
    {
        const int span = std::min (d.frames, 5);
        if (column + span > columns)
        {
            ++rows;
            column = 0;
        }
        column += span;
    }
    const int width = columns * cell;
    const int height = 40 + rows * (cell + caption);
    auto sheet = Art::blank (width, height);
    juce::Graphics g (sheet);
    Art::ground (g, sheet.getBounds().toFloat());
    Art::text (g, archive.toUpperCase() + "  (" + juce::String ((int)images.size()) + " IMAGES)",
               {12, 8, (float)width, 24}, 16, Art::ink, juce::Justification::centredLeft);
    int x = columns;
    int y = 40 - (cell + caption);
    for (const auto& d : images)
    {
        const int span = std::min (d.frames, 5);
        if (x + span > columns)
        {
            x = 0;
            y += cell + caption;
        }
        const int frameHeight = d.image.getHeight() / d.frames;
        for (int k = 0; k < span; ++k)
        {
            const int frame = span == 1 ? 0 : (d.frames - 1) * k / (span - 1);
            const juce::Rectangle<float> box ((float)((x + k) * cell + 6), (float)(y + 6), (float)(cell - 12),
                                              (float)(cell - 12));
            g.setColour (juce::Colour (0xff2a2c30));
            g.drawRect (box, 1.0f);
            const auto frameImage = d.image.getClippedImage ({0, frame * frameHeight, d.image.getWidth(), frameHeight});
            // At most 100 %: the frames show at their own size when they fit.
            g.drawImage (frameImage, box.reduced (2),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
            if (span > 1)
                Art::text (g, juce::String (frame), box.withTop (box.getBottom() - 14), 10, Art::inkDim,
                           juce::Justification::centredRight);
        }
        const auto size = juce::String (d.image.getWidth()) + "x" + juce::String (frameHeight) +
                          (d.frames > 1 ? " x" + juce::String (d.frames) : juce::String());
        Art::text (g, d.name + "  " + size,
                   {(float)(x * cell + 6), (float)(y + cell - 4), (float)(span * cell - 12), 18}, 11, Art::ink,
                   juce::Justification::centredLeft);
        x += span;
    }
    return sheet;
}

// vantor_art --icons <icons folder> <name> <size>...: the desktop icon in the freedesktop layout,
// <icons folder>/hicolor/<size>x<size>/apps/<name>.png.
int drawIcons (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File hicolor = juce::File (juce::String::fromUTF8 (argv[2])).getChildFile ("hicolor");
    for (int a = 4; a < argc; ++a)
    {
        const int size = juce::String (argv[a]).getIntValue();
        const auto file = hicolor.getChildFile (juce::String (size) + "x" + juce::String (size))
                              .getChildFile ("apps")
                              .getChildFile (juce::String::fromUTF8 (argv[3]) + ".png");
        if (size < 16 || !writeAtomically (file, png (Art::productIcon (size))))
        {
            std::fprintf (stderr, "vantor_art: cannot write the %s px icon\n", argv[a]);
            return 1;
        }
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc >= 5 && std::strcmp (argv[1], "--icons") == 0)
        return drawIcons (argc, argv);
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: vantor_art <resources folder> <sheets folder> <archive>...\n"
                              "       vantor_art --icons <icons folder> <name> <size>...\n");
        return 2;
    }
    // The zip writer stores local times: fix the zone so the bytes do not depend on the machine.
    setenv ("TZ", "UTC", 1);
    tzset();
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File resources (juce::String::fromUTF8 (argv[1]));
    const juce::File sheets (juce::String::fromUTF8 (argv[2]));
    const juce::Time stamp (2026, 0, 1, 0, 0, 0, 0, false);

    for (int a = 3; a < argc; ++a)
    {
        const juce::String archive = juce::String::fromUTF8 (argv[a]);
        std::vector<Art::Entry> entries;
        if (archive == "Commons")
        {
            entries = Art::commonsEntries();
            for (auto& entry : Art::pedalCommonsEntries())
                entries.push_back (entry);
        }
        // The pedal board's and the equaliser's archives.
        else if (archive == "Distortion")
            entries = Art::distortionEntries();
        else if (archive == "Delay")
            entries = Art::delayEntries();
        else if (archive == "Reverb")
            entries = Art::reverbEntries();
        else if (archive == "Fuzz")
            entries = Art::fuzzEntries();
        else if (archive == "EQ")
            entries = Art::equaliserEntries();
        // The amplifier panels' archives, "Amp 1" to "Amp 6".
        else if (archive.matchesWildcard ("Amp ?", false) && archive.getTrailingIntValue() >= 1 &&
                 archive.getTrailingIntValue() <= 6)
            entries = Art::ampEntries (archive.getTrailingIntValue());
        else
        {
            std::fprintf (stderr, "vantor_art: no art for the archive \"%s\"\n", argv[a]);
            return 1;
        }

        std::vector<Drawn> drawn;
        juce::ZipFile::Builder builder;
        for (const auto& entry : entries)
        {
            auto image = entry.draw();
            if (!image.isValid() || image.getHeight() % entry.frames != 0)
            {
                std::fprintf (stderr, "vantor_art: %s has no whole frames\n", entry.name.toRawUTF8());
                return 1;
            }
            builder.addEntry (new juce::MemoryInputStream (png (image), true), 9, entry.name, stamp);
            drawn.push_back ({entry.name, entry.frames, image});
        }
        juce::MemoryOutputStream zip;
        builder.writeToStream (zip, nullptr);
        if (!writeAtomically (resources.getChildFile (archive + ".rsc"), zip.getMemoryBlock()) ||
            !writeAtomically (sheets.getChildFile (archive + "-sheet.png"), png (contactSheet (archive, drawn))))
        {
            std::fprintf (stderr, "vantor_art: cannot write the archive \"%s\"\n", argv[a]);
            return 1;
        }
    }
    return 0;
}
