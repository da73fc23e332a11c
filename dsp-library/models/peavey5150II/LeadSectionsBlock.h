#pragma once

namespace VantorLib::LeadSectionsBlock
{
// The sections a knob-dependent network (FilterFactorizerWrapper) plays while it is neither fading
// nor has a change to take, handed out read-only for the lanes to run; the model owns the wrapper and
// writes their memory back once per block. Any other block goes to the wrapper's own processBlock.
constexpr int most = 8;

// The wrapper's playing sections in set and their count, or 0 when a block must go to the wrapper's
// own processBlock (a crossfade, a change to take, a section this path does not know).
template<typename Wrapper>
inline int playingSections (const Wrapper& wrapper, typename Wrapper::Section** set) noexcept
{
    using Section = typename Wrapper::Section;
    const int sections = wrapper.getCurrentSectionCount();
    if (sections < 1 || sections > most || wrapper.isFading() || wrapper.isChangePending())
        return 0;
    for (int k = 0; k < sections; ++k)
    {
        set[k] = const_cast<Section*> (wrapper.getCurrentSection (k));
        if (set[k]->order < 0 || set[k]->order > 2)
            return 0;
    }
    return sections;
}
} // namespace VantorLib::LeadSectionsBlock
