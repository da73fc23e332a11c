#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Vantor
{
// Hash of a HashMap key, widened to 64 bits so that pointer keys keep their full address for the
// bucket remainder. Keys with a hashCode() (String) use it; signed integers hash to their absolute
// value (the most negative value stays itself), unsigned integers to their value, pointers to their
// address. Specialise it for other key types.
template<typename K>
struct DefaultHashGenerator
{
    static std::int64_t generateHash (const K& key) noexcept
    {
        if constexpr (requires {
                          {
                              key.hashCode()
                              } -> std::convertible_to<std::int32_t>;
                      })
        {
            return static_cast<std::int32_t> (key.hashCode());
        }
        else if constexpr (std::is_pointer_v<K>)
        {
            return static_cast<std::int64_t> (reinterpret_cast<std::uintptr_t> (key));
        }
        else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>)
        {
            using Unsigned = std::make_unsigned_t<K>;
            const auto magnitude = key < 0 ? static_cast<Unsigned> (Unsigned (0) - static_cast<Unsigned> (key))
                                           : static_cast<Unsigned> (key);
            return static_cast<K> (magnitude); // wraps back to the most negative value for it
        }
        else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
        {
            return static_cast<std::int64_t> (key);
        }
        else
        {
            static_assert (sizeof (K) == 0, "no hash for this key type: specialise DefaultHashGenerator");
            return 0;
        }
    }
};
} // namespace Vantor
