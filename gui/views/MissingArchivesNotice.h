#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's word when its picture archives were found nowhere: which folders were searched and
// where the manual says the archives go. It lets every click through to the controls below, which
// keep working without their pictures. It places itself in the middle of its parent, at the
// parent's scale. Message thread only.
class MissingArchivesNotice : public juce::Component
{
public:
    // Visible only when the "Commons" archive is missing; reads it if it was not yet.
    MissingArchivesNotice();

    const juce::String& getHeading() const noexcept { return heading; }
    const juce::String& getMessage() const noexcept { return message; }

    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;

private:
    juce::TextLayout layOut (float width, float scale) const;

    juce::String heading, message;
};
