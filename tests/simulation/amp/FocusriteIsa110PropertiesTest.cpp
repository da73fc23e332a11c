// The equaliser model as a block of the processing graph (through the library front and the
// amplifier-model wrapper with neutral cascades) passes the properties every block passes, at every
// rate it runs at.
#include "dsp-library/fronts/FocusriteIsa110.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"
#include "simulation/amp/AmplifierModel.h"
#include "tests/effects/ProcessingBlockProperties.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using DoubleFront = Vantor::ModelFront<double, VantorLib::FocusriteIsa110Simplified,
                                       VantorLib::ModelParameterTable::focusriteIsa110Simplified>;

std::unique_ptr<Vantor::AudioProcessor> makeEqualiser (float rate, float knobs)
{
    auto neutral = [rate]
    { return std::make_unique<AmplifierModel::Cascade> (Vantor::createVicanekFilters (1, rate)); };
    auto block =
        std::make_unique<AmplifierModel> (std::make_unique<DoubleFront> (rate), neutral(), neutral(), 1.0, rate);
    block->setMaximumBlockSize (512);
    for (int i = 1; i < 13; ++i)
        block->setParameter (i, knobs);
    // Every stage takes its setting and ends its crossfade.
    std::vector<double> silence (4096, 0.0);
    for (int k = 0; k < 4; ++k)
        block->processMono (silence.data(), silence.data(), 4096);
    block->reset();
    return block;
}

void turnKnobs (Vantor::AudioProcessor& p, int step)
{
    static_cast<AmplifierModel&> (p).setParameter (1 + step % 12, (float)((step * 41) % 100) / 99.0f);
}
} // namespace

VANTOR_PROCESSING_BLOCK_PROPERTIES (
    FocusriteIsa110Properties,
    ::testing::Values (VantorTest::BlockCase ("defaultsAt44k", [] { return makeEqualiser (44100.0f, 0.5f); }),
                       VantorTest::BlockCase ("lowAt48k", [] { return makeEqualiser (48000.0f, 0.2f); })
                           .withDoubleEntries()
                           .withParameterChanges (turnKnobs),
                       VantorTest::BlockCase ("highAt96k", [] { return makeEqualiser (96000.0f, 0.9f); })
                           .withDoubleEntries()
                           .withParameterChanges (turnKnobs)));
