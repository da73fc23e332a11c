#pragma once

#include "core/common/HashMap.h"
#include "core/common/String.h"

namespace Vantor
{
// Two-way map between application parameter indices (and metadata keys) and a module's own indices
// (and keys). Both directions are written independently: binding an application index again
// replaces its module index but leaves the old module index pointing back to it.
// Bindings are made while the owner is built; lookups afterwards are allocation-free hash lookups
// and may run on any thread, the audio thread included, as long as nobody binds at the same time.
class ParameterBinder
{
public:
    ParameterBinder();
    virtual ~ParameterBinder();

    virtual int getModuleIndex (int applicationIndex, int fallback) const;
    // -1 when the index is not bound.
    virtual int getModuleIndex (int applicationIndex) const;
    virtual int getApplicationIndex (int moduleIndex, int fallback) const;
    // -1 when the index is not bound.
    virtual int getApplicationIndex (int moduleIndex) const;
    virtual bool isApplicationIndexBound (int applicationIndex) const;
    virtual bool isModuleIndexBound (int moduleIndex) const;
    // A reference to the bound key, or to fallback itself when not bound.
    virtual const String& getModuleKey (const String& applicationKey, const String& fallback) const;
    // A null string when the key is not bound.
    virtual const String& getModuleKey (const String& applicationKey) const;
    virtual const String& getApplicationKey (const String& moduleKey, const String& fallback) const;
    virtual const String& getApplicationKey (const String& moduleKey) const;
    virtual bool isApplicationKeyBound (const String& applicationKey) const;
    virtual bool isModuleKeyBound (const String& moduleKey) const;
    virtual void bind (int applicationIndex, int moduleIndex);
    // Whether the module index was bound.
    virtual bool unbind (int applicationIndex, int moduleIndex);
    virtual int getNumBoundIndices() const;
    virtual void bindKey (const String& applicationKey, const String& moduleKey);
    // Whether the module key was bound.
    virtual bool unbindKey (const String& applicationKey, const String& moduleKey);
    virtual int getNumBoundKeys() const;

private:
    HashMap<int, int> moduleIndexByApplicationIndex;
    HashMap<int, int> applicationIndexByModuleIndex;
    HashMap<String, String> moduleKeyByApplicationKey;
    HashMap<String, String> applicationKeyByModuleKey;
};
} // namespace Vantor
