#pragma once

namespace VantorLib
{
// Plate current of 2 x NumVectors triodes at once; every argument is an array of one value
// per lane. Immutable constants shared by pointer; wait-free, any thread.
template<typename T, int NumVectors>
class VectorizedTriodePlateCurrentModel
{
public:
    static constexpr int numLanes = 2 * NumVectors;

    virtual ~VectorizedTriodePlateCurrentModel() = default;

    virtual const T* getParameters (int lane) const noexcept = 0;
    virtual void currentAndDerivatives (const T* vG, const T* vK, const T* vP, T* i, T* dIdVg, T* dIdVk,
                                        T* dIdVp) const noexcept = 0;
};
} // namespace VantorLib
