#pragma once

#include "core/common/Set.h"

namespace Vantor
{
// A non-owning Set of pointers (identity equality); the base of OwnedPointersSet.
// Real time: as Array.
template<typename T>
class PointersSet : public Set<T*>
{
public:
    PointersSet() noexcept = default;
    explicit PointersSet (int capacity) : Set<T*> (capacity) {}
    ~PointersSet() override = default;
};
} // namespace Vantor
