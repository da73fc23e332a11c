#pragma once

#include "core/common/Array.h"
#include "core/common/String.h"

#include <cstdint>

namespace Vantor
{
class NamedVariant;

// Tagged value (null, bool, int, double, string, object, array): the tree that the JSON reader
// builds and the writer prints. A value owns the string or array it points to; copies are deep
// (strings share their text). All zero bytes are a valid null value, so arrays may zero-fill and
// relocate values byte for byte. Not synchronised: one value tree is used by one thread at a time.
class Variant
{
public:
    enum class Type : std::int32_t
    {
        Null = 0,
        Bool = 1,
        Int = 2,
        Double = 3,
        String = 4,
        Object = 5,
        Array = 6
    };

    constexpr Variant() noexcept : type (Type::Null), value() {}
    explicit Variant (Type t);
    Variant (bool b) noexcept : type (Type::Bool), value() { value.b = b; }
    Variant (int i) noexcept : type (Type::Int), value() { value.i = i; }
    Variant (double d) noexcept : type (Type::Double), value() { value.d = d; }
    Variant (const String& s) : type (Type::String) { value.s = new Vantor::String (s); }
    Variant (const char* text) : type (Type::String) { value.s = new Vantor::String (text); }
    Variant (const Vantor::Array<NamedVariant>& members);
    Variant (const Variant& other);
    ~Variant() { release(); }

    // Safe for self-assignment, and also when `other` lies inside this value's own tree:
    // the copy is made before anything is released.
    Variant& operator= (const Variant& other);

    void setBool (bool b)
    {
        setTag (Type::Bool);
        value.b = b;
    }

    void setInt (int i)
    {
        setTag (Type::Int);
        value.i = i;
    }

    void setDouble (double d)
    {
        setTag (Type::Double);
        value.d = d;
    }

    void setString (String s);
    void setObject (const Vantor::Array<NamedVariant>& members);
    void setArray (const Vantor::Array<Variant>& elements);

    // Releases what the value holds; the value is null afterwards.
    void clear()
    {
        release();
        type = Type::Null;
        value.p = nullptr;
    }

    Type getType() const noexcept { return type; }
    bool isNull() const noexcept { return type == Type::Null; }
    bool isBool() const noexcept { return type == Type::Bool; }
    bool isInt() const noexcept { return type == Type::Int; }
    bool isNumber() const noexcept { return type == Type::Int || type == Type::Double; }
    bool isString() const noexcept { return type == Type::String; }
    bool isObject() const noexcept { return type == Type::Object; }
    bool isArray() const noexcept { return type == Type::Array; }

    // The getters read the value as their own type without checking the tag: test the type first.
    bool getBool() const noexcept { return value.b; }
    int getInt() const noexcept { return value.i; }
    double getDouble() const noexcept { return value.d; }
    String getString() const { return *value.s; }
    Vantor::Array<NamedVariant> getObject() const;
    Vantor::Array<NamedVariant>& getMembers() const noexcept { return *value.o; }
    Vantor::Array<Variant>& getArray() const noexcept { return *value.a; }

    // Two null values are never equal; an int never equals a double; objects and arrays compare
    // element by element in order.
    bool operator== (const Variant& other) const;
    bool operator!= (const Variant& other) const { return !operator== (other); }

    // The process-wide read-only null value (failed lookups return it).
    static const Variant& getNull() noexcept;

private:
    union Value
    {
        void* p;
        bool b;
        std::int32_t i;
        double d;
        Vantor::String* s;
        Vantor::Array<NamedVariant>* o;
        Vantor::Array<Variant>* a;
    };

    void release();

    // Replaces the held container with a copy of another; the copy is made first, so a source taken
    // from inside this value survives the release of the old one.
    template <typename Elements>
    void setContainer (Type containerType, Elements* Value::*slot, const Elements& elements);

    void setTag (Type t)
    {
        if (type != t)
        {
            clear();
            type = t;
        }
    }

    Type type;
    Value value;

    static const Variant nullValue;
};

inline const Variant Variant::nullValue;

inline const Variant& Variant::getNull() noexcept
{
    return nullValue;
}

inline void Variant::setString (String s)
{
    if (type == Type::String)
    {
        *value.s = s;
        return;
    }
    auto* copy = new Vantor::String (s);
    clear();
    type = Type::String;
    value.s = copy;
}
} // namespace Vantor

// The members that need NamedVariant complete are defined at the end of NamedVariant.h.
#include "core/common/NamedVariant.h"
