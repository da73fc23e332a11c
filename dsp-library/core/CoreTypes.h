#pragma once

// The DSP library's foundation types. They are the core library's header-only templates and classes
// themselves, named into VantorLib: one implementation, while the library still builds and links
// without the core library.

#include "core/common/AbstractComparator.h"
#include "core/common/Array.h"
#include "core/common/CharPointer.h"
#include "core/common/DefaultHashGenerator.h"
#include "core/common/HashMap.h"
#include "core/common/HeapBlock.h"
#include "core/common/NamedVariant.h"
#include "core/common/ObjectAllocator.h"
#include "core/common/OwnedPointersArray.h"
#include "core/common/OwnedPointersSet.h"
#include "core/common/PointersArray.h"
#include "core/common/PointersSet.h"
#include "core/common/ReferenceCountedObject.h"
#include "core/common/Result.h"
#include "core/common/Set.h"
#include "core/common/StandardAllocator.h"
#include "core/common/String.h"
#include "core/common/Uncopyable.h"
#include "core/common/Variant.h"

namespace VantorLib
{
using Vantor::AbstractComparator;
using Vantor::Array;
using Vantor::CharPointer;
using Vantor::DefaultHashGenerator;
using Vantor::HashMap;
using Vantor::HeapBlock;
using Vantor::NamedVariant;
using Vantor::ObjectAllocator;
using Vantor::OwnedPointersArray;
using Vantor::OwnedPointersSet;
using Vantor::PointersArray;
using Vantor::PointersSet;
using Vantor::ReferenceCountedObject;
using Vantor::Result;
using Vantor::Set;
using Vantor::StandardAllocator;
using Vantor::String;
using Vantor::Uncopyable;
using Vantor::Variant;
} // namespace VantorLib
