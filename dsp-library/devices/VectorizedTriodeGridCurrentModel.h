#pragma once

namespace VantorLib
{
// Grid current of 2 x NumVectors triodes at once; every argument is an array of one value
// per lane. Immutable constants shared by pointer; wait-free, any thread.
template<typename T, int NumVectors>
class VectorizedTriodeGridCurrentModel
{
public:
    static constexpr int numLanes = 2 * NumVectors;

    virtual ~VectorizedTriodeGridCurrentModel() = default;

    virtual const T* getParameters (int lane) const noexcept = 0;
    virtual void currentAndDerivatives (const T* vG, const T* vK, const T* vP, T* i, T* dIdVg, T* dIdVk,
                                        T* dIdVp) const noexcept = 0;
};
} // namespace VantorLib
