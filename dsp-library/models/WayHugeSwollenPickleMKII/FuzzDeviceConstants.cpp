/*
 * Defines the transistor and diode laws as constant-initialised objects, so they hold their values
 * before dynamic initialisation starts and a model built during it can already use them.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzDeviceConstants.h"

namespace VantorLib
{
constinit const EbersMollBJTBaseCurrentModel ebersMollBJTBase{2.04e-15, 38.75968992248062, 400.0, 3.377};
constinit const EbersMollBJTCollectorCurrentModel ebersMollBJTCollector{9.654012739584001e-6, 16.666666666666664,
                                                                        114.24, 217.8, 80.64};
// Built from the addresses of the two laws above, which constinit accepts because both have static
// storage.
constinit const BJTModel fuzzTransistor{&ebersMollBJTCollector, &ebersMollBJTBase, {1.0, 1.0}, {4.667e-12, 2.992e-12}};
constinit const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair1{2.2282239999999998e-8, 17.691988579516337,
                                                                      1.92e-7};
// Differs from its neighbours in the second constant alone, which is two thirds of theirs.
constinit const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair2{2.2282239999999998e-8, 11.794659053010891,
                                                                      1.92e-7};
constinit const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair3{2.2282239999999998e-8, 17.691988579516337,
                                                                      1.92e-7};
} // namespace VantorLib
