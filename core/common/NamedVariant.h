#pragma once

#include "core/common/String.h"
#include "core/common/Variant.h"

namespace Vantor
{
// A name and a value: one member of an object. The members of an object are kept in an
// Array<NamedVariant> in the order in which they were first set; names compare byte for byte and
// a null name never matches. Not synchronised.
class NamedVariant
{
public:
    NamedVariant() = default;
    NamedVariant (const String& name, const Variant& value) : name (name), value (value) {}
    NamedVariant (const NamedVariant& other) : name (other.name), value (other.value) {}

    NamedVariant& operator= (const NamedVariant& other)
    {
        if (this != &other)
        {
            name = other.name;
            value = other.value;
        }
        return *this;
    }

    // Members are destroyed in reverse order: the value first, then the name.
    ~NamedVariant() = default;

    bool operator== (const NamedVariant& other) const { return name == other.name && value == other.value; }
    bool operator!= (const NamedVariant& other) const { return !operator== (other); }

    // Member operations on an object's members. Each walks from the first member to the last and
    // stops at the first name that is byte-equal to the given one; a null name matches nothing.

    // The value of the named member, or the shared null value (read it, never assign to it).
    static const Variant& getValue (const Array<NamedVariant>& members, const String& name)
    {
        const int index = indexOfName (members, name);
        return index >= 0 ? members.getReference (index).value : Variant::getNull();
    }

    // Assigns the named member in place, or appends a new member at the end.
    static void set (Array<NamedVariant>& members, const String& name, const Variant& value)
    {
        const int index = indexOfName (members, name);
        if (index >= 0)
            members.getReference (index).value = value;
        else
            members.add (NamedVariant (name, value));
    }

    static bool containsName (const Array<NamedVariant>& members, const String& name)
    {
        return indexOfName (members, name) >= 0;
    }

    // The value of the member at 0 <= index < members.size().
    static Variant& getValueAt (Array<NamedVariant>& members, int index) { return members.getReference (index).value; }

    static const Variant& getValueAt (const Array<NamedVariant>& members, int index)
    {
        return members.getReference (index).value;
    }

    // Position of the first member with that name, or -1.
    static int indexOfName (const Array<NamedVariant>& members, const String& name)
    {
        for (int k = 0; k < members.size(); ++k)
            if (members.getReference (k).name == name)
                return k;
        return -1;
    }

    String name;
    Variant value;
};

//==============================================================================
inline Variant::Variant (Type t) : type (t), value()
{
    switch (t)
    {
    case Type::String:
        value.s = new Vantor::String();
        break;
    case Type::Object:
        value.o = new Vantor::Array<NamedVariant>();
        break;
    case Type::Array:
        value.a = new Vantor::Array<Variant> (16);
        break;
    default:
        break;
    }
}

inline Variant::Variant (const Vantor::Array<NamedVariant>& members) : type (Type::Object), value()
{
    value.o = new Vantor::Array<NamedVariant> (members);
}

inline Variant::Variant (const Variant& other) : type (other.type), value()
{
    switch (other.type)
    {
    case Type::String:
        value.s = new Vantor::String (*other.value.s);
        break;
    case Type::Object:
        value.o = new Vantor::Array<NamedVariant> (*other.value.o);
        break;
    case Type::Array:
        value.a = new Vantor::Array<Variant> (*other.value.a);
        break;
    default:
        value = other.value;
        break;
    }
}

inline Variant& Variant::operator= (const Variant& other)
{
    if (this == &other)
        return *this;

    Variant copy (other);
    release();
    type = copy.type;
    value = copy.value;
    copy.type = Type::Null;
    copy.value.p = nullptr;
    return *this;
}

inline void Variant::release()
{
    switch (type)
    {
    case Type::String:
        delete value.s;
        break;
    case Type::Object:
        delete value.o;
        break;
    case Type::Array:
        delete value.a;
        break;
    default:
        break;
    }
}

template <typename Elements>
void Variant::setContainer (Type containerType, Elements* Value::*slot, const Elements& elements)
{
    if (type == containerType)
    {
        if (&elements == value.*slot)
            return;
        Elements copy (elements);
        *(value.*slot) = copy;
        return;
    }
    auto* copy = new Elements (elements);
    clear();
    type = containerType;
    value.*slot = copy;
}

inline void Variant::setObject (const Vantor::Array<NamedVariant>& members)
{
    setContainer (Type::Object, &Value::o, members);
}

inline void Variant::setArray (const Vantor::Array<Variant>& elements)
{
    setContainer (Type::Array, &Value::a, elements);
}

inline Vantor::Array<NamedVariant> Variant::getObject() const
{
    return *value.o;
}

inline bool Variant::operator== (const Variant& other) const
{
    if (type != other.type)
        return false;

    switch (type)
    {
    case Type::Bool:
        return value.b == other.value.b;
    case Type::Int:
        return value.i == other.value.i;
    case Type::Double:
        return value.d == other.value.d;
    case Type::String:
        return *value.s == *other.value.s;
    case Type::Object:
    {
        if (value.o == other.value.o)
            return true;
        const auto& a = *value.o;
        const auto& b = *other.value.o;
        if (a.size() != b.size())
            return false;
        for (int k = 0; k < a.size(); ++k)
            if (!(a.getReference (k) == b.getReference (k)))
                return false;
        return true;
    }
    case Type::Array:
    {
        const auto& a = *value.a;
        const auto& b = *other.value.a;
        if (a.size() != b.size())
            return false;
        for (int k = 0; k < a.size(); ++k)
            if (!(a.getReference (k) == b.getReference (k)))
                return false;
        return true;
    }
    default:
        return false; // two null values are never equal
    }
}
} // namespace Vantor
