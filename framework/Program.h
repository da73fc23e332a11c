#pragma once

#include "core/common/Result.h"
#include "core/common/String.h"
#include "core/common/RelaxedAtomic.h"
#include "core/common/Variant.h"
#include "framework/ParametricComponent.h"

namespace Vantor
{
// One complete setting: a value for every parameter plus named metadata, with a model name, a name,
// the name and version of its bank and four flags (modified, read-only, temporary, copyable).
// The value setters store only differing values and raise `modified` when they do (a NaN always
// differs); the default setters, setName and storeAsDefaults leave a read-only program unchanged.
// Its JSON form is one object (toJSON / fromJSON). Not synchronised, except that the parameter values
// and `modified` may be set on one thread while others read them; setting a value allocates nothing.
class Program : public ParametricComponent
{
public:
    // Told by the readers about document entries the program does not have.
    class MissingEntryListener
    {
    public:
        virtual ~MissingEntryListener() = default;
        virtual void parameterMissing (Program& program, const String& parameterName) = 0;
        virtual void metadataKeyMissing (Program& program, const String& key) = 0;
    };

    // count placeholder parameters at 0.5.
    Program (const String& name, int count, const String& model);
    // Copies everything but `modified`, which starts false.
    Program (const Program& other);
    Program& operator= (const Program& other);
    ~Program() override;

    // A writable, copyable, non-temporary copy under a new name whose values are its defaults.
    static Program createUserCopy (const String& newName, const Program& source);
    static Program createUserCopy (const String& newName, const Program& source, const String& bankName, int version);

    // Replaces the record at index (ignored at or beyond the count) by a new one.
    void defineParameter (int index, const String& name, float defaultValue, const ParameterRange& range,
                          const String& displayName = String (""), bool metaParameter = false, int versionHint = 1);
    // The same from a full description, whose display name, meta flag and version hint are replaced.
    void defineParameter (int index, const String& name, float defaultValue, const ParameterDescription& description,
                          const String& displayName = String (""), bool metaParameter = false, int versionHint = 1);
    // Adds (or replaces) the entry of a key, value and default both the given value, flags 0.
    void defineMetadata (const String& key, const Variant& defaultValue);

    int indexOfParameter (const String& name) const { return findParameterIndex (name); }
    bool hasMetadata (const String& key) const { return findMetadata (key) != nullptr; }
    // Null for a key the program does not define.
    Metadata* getMetadata (const String& key) const { return findMetadata (key); }
    // The shared null value for a key the program does not define.
    const Variant& getMetadataValue (const String& key) const;
    // 0 for an index outside the list.
    float getParameterValue (int index) const;

    // Takes the values of the parameters and metadata keys both programs have.
    void assignValuesFrom (const Program& other);

    const String& getModel() const noexcept { return model; }
    const String& getName() const noexcept { return name; }
    void setName (const String& newName);
    bool isModified() const noexcept { return modified; }
    void setModified() noexcept { modified = true; }
    bool isReadOnly() const noexcept { return readOnly; }
    void setReadOnly (bool shouldBeReadOnly) noexcept { readOnly = shouldBeReadOnly; }
    bool isTemporary() const noexcept { return temporary; }
    void setTemporary (bool shouldBeTemporary) noexcept { temporary = shouldBeTemporary; }
    bool isCopyable() const noexcept { return copyable; }
    const String& getBankName() const noexcept { return bankName; }
    void setBankName (const String& newBankName) { bankName = newBankName; }
    void setBank (const String& newBankName, int newVersion);
    int getVersion() const noexcept { return version; }

    void setParameterValue (const String& name, float value) override;
    void setParameterValue (int index, float value) override;
    void setParameterDefault (const String& name, float value) override;
    void setParameterDefault (int index, float value) override;
    void setMetadataValue (const String& key, const Variant& value) override;
    void setMetadataDefault (const String& key, const Variant& value) override;
    void resetToDefaults (bool reapply) override;
    void storeAsDefaults() override;

    // Adds the program members to an object value (members of the same name are replaced).
    void toJSON (Variant& object) const;
    // Reads a program document. Parameter values become values and defaults, brought into 0..1 (a
    // non-finite value gives the default). A missing "Parameters" array fails after the model and
    // attributes were taken; an invalid "Metadata" fails after the name and values were taken.
    Result fromJSON (const Variant& document, MissingEntryListener* listener);

private:
    String model;
    String name;
    RelaxedAtomic<bool> modified{false};
    bool readOnly = false;
    bool temporary = false;
    bool copyable = true;
    String bankName{""};
    int version = 0;
};
} // namespace Vantor
