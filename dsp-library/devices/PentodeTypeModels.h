#pragma once

#include "dsp-library/devices/KorenPentodePlateCurrentModel.h"
#include "dsp-library/devices/KorenPentodeScreenCurrentModel.h"
#include "dsp-library/devices/PentodeTubeModelPair.h"
#include "dsp-library/devices/PentodeType.h"
#include "dsp-library/devices/ZoelzerPentodeGridCurrentModel.h"

namespace VantorLib
{
// The laws and tube models of both halves of one pentode type, owned together so that the
// tube models' pointers stay valid for the object's life. Built once, then immutable.
class PentodeTypeModels
{
public:
    explicit PentodeTypeModels (int typeIndex);
    PentodeTypeModels (const PentodeTypeModels&) = delete;
    PentodeTypeModels& operator= (const PentodeTypeModels&) = delete;

    const PentodeTubeModel& getPush() const noexcept { return pushModel; }
    const PentodeTubeModel& getPull() const noexcept { return pullModel; }
    const PentodeTubeModelPair& getPair() const noexcept { return pair; }

private:
    PentodeType pushType, pullType;
    KorenPentodePlateCurrentModel pushPlate, pullPlate;
    KorenPentodeScreenCurrentModel pushScreen, pullScreen;
    ZoelzerPentodeGridCurrentModel pushGrid, pullGrid;
    PentodeTubeModel pushModel, pullModel;
    PentodeTubeModelPair pair;
};
} // namespace VantorLib
