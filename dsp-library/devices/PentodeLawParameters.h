#pragma once

namespace VantorLib
{
// What a pentode law reports of its constants: only the amplification factor is read.
struct PentodeLawParameters
{
    double mu = 0.0;
};
} // namespace VantorLib
