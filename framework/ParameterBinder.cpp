/*
 * Translates between application and module parameters in both directions, once by integer index
 * and once by text key. Each kind has two hash tables, one per direction, so a lookup either way
 * is a single search rather than a scan. Binding writes both tables of its kind, and the queries
 * read just the one for their direction. Indices and keys are independent: binding an index pair
 * leaves the key tables untouched.
 */
#include "framework/ParameterBinder.h"

namespace Vantor
{
namespace
{
const String& nullText()
{
    // A static local outlives the call, so the getters without a fallback can return a reference
    // to it.
    static const String none;
    return none;
}
} // namespace

ParameterBinder::ParameterBinder()
    : moduleIndexByApplicationIndex (16, 0.75f), applicationIndexByModuleIndex (16, 0.75f),
      moduleKeyByApplicationKey (16, 0.75f), applicationKeyByModuleKey (16, 0.75f)
{
}

ParameterBinder::~ParameterBinder() = default;

int ParameterBinder::getModuleIndex (int applicationIndex, int fallback) const
{
    // Searching for the entry, not the value, tells an unbound index from one bound to a number
    // equal to the fallback. After bind (3, 7), asking for 3 gives 7.
    const auto* entry = moduleIndexByApplicationIndex.findEntry (applicationIndex);
    return entry != nullptr ? entry->value : fallback;
}

int ParameterBinder::getModuleIndex (int applicationIndex) const
{
    // An index bound to -1 would give the same answer as an unbound one; isApplicationIndexBound()
    // tells them apart.
    return getModuleIndex (applicationIndex, -1);
}

int ParameterBinder::getApplicationIndex (int moduleIndex, int fallback) const
{
    const auto* entry = applicationIndexByModuleIndex.findEntry (moduleIndex);
    return entry != nullptr ? entry->value : fallback;
}

int ParameterBinder::getApplicationIndex (int moduleIndex) const
{
    return getApplicationIndex (moduleIndex, -1);
}

bool ParameterBinder::isApplicationIndexBound (int applicationIndex) const
{
    return moduleIndexByApplicationIndex.containsKey (applicationIndex);
}

bool ParameterBinder::isModuleIndexBound (int moduleIndex) const
{
    return applicationIndexByModuleIndex.containsKey (moduleIndex);
}

// The result refers either into the table or to fallback itself, so fallback must outlive the use
// of the result.
const String& ParameterBinder::getModuleKey (const String& applicationKey, const String& fallback) const
{
    if (applicationKey.isNull())
        return fallback;
    const auto* entry = moduleKeyByApplicationKey.findEntry (applicationKey);
    return entry != nullptr ? entry->value : fallback;
}

const String& ParameterBinder::getModuleKey (const String& applicationKey) const
{
    return getModuleKey (applicationKey, nullText());
}

const String& ParameterBinder::getApplicationKey (const String& moduleKey, const String& fallback) const
{
    if (moduleKey.isNull())
        return fallback;
    const auto* entry = applicationKeyByModuleKey.findEntry (moduleKey);
    return entry != nullptr ? entry->value : fallback;
}

const String& ParameterBinder::getApplicationKey (const String& moduleKey) const
{
    return getApplicationKey (moduleKey, nullText());
}

bool ParameterBinder::isApplicationKeyBound (const String& applicationKey) const
{
    // The null test comes first so that the table is never searched with a null key.
    return !applicationKey.isNull() && moduleKeyByApplicationKey.containsKey (applicationKey);
}

bool ParameterBinder::isModuleKeyBound (const String& moduleKey) const
{
    return !moduleKey.isNull() && applicationKeyByModuleKey.containsKey (moduleKey);
}

void ParameterBinder::bind (int applicationIndex, int moduleIndex)
{
    moduleIndexByApplicationIndex.set (applicationIndex, moduleIndex);
    applicationIndexByModuleIndex.set (moduleIndex, applicationIndex);
}

bool ParameterBinder::unbind (int applicationIndex, int moduleIndex)
{
    moduleIndexByApplicationIndex.remove (applicationIndex);
    return applicationIndexByModuleIndex.remove (moduleIndex);
}

int ParameterBinder::getNumBoundIndices() const
{
    return moduleIndexByApplicationIndex.size();
}

void ParameterBinder::bindKey (const String& applicationKey, const String& moduleKey)
{
    // One null key rejects the whole pair, so neither table gets half of it.
    if (applicationKey.isNull() || moduleKey.isNull())
        return;
    moduleKeyByApplicationKey.set (applicationKey, moduleKey);
    applicationKeyByModuleKey.set (moduleKey, applicationKey);
}

bool ParameterBinder::unbindKey (const String& applicationKey, const String& moduleKey)
{
    if (!applicationKey.isNull())
        moduleKeyByApplicationKey.remove (applicationKey);
    // The result speaks for the module side alone, and a null module key gives false even when the
    // application entry was removed.
    return !moduleKey.isNull() && applicationKeyByModuleKey.remove (moduleKey);
}

int ParameterBinder::getNumBoundKeys() const
{
    return moduleKeyByApplicationKey.size();
}
} // namespace Vantor
