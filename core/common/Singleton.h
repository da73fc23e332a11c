#pragma once

#include "core/common/Uncopyable.h"

namespace Vantor
{
// Base of classes that exist once per process: getInstance builds the one instance on first use
// (thread-safe one-time initialisation) and it is destroyed at process exit. A class with a private
// constructor declares friend class Singleton<Derived>.
template<typename T>
class Singleton : public Uncopyable
{
public:
    static T& getInstance()
    {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};
} // namespace Vantor
