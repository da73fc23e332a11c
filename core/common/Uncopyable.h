#pragma once

namespace Vantor
{
// Empty base that takes copy construction and copy assignment away from a derived class.
class Uncopyable
{
protected:
    Uncopyable() = default;
    ~Uncopyable() = default;

public:
    Uncopyable (const Uncopyable&) = delete;
    Uncopyable& operator= (const Uncopyable&) = delete;
};
} // namespace Vantor
