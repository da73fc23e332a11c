// Writes the curve tables of one pentode half as C++ source, so that an amplifier model can
// compile in exactly the tables that the stage's own sweep would compute at construction.
//
//   vantor_pentode_curves NAME TYPE push|pull V1,...,V11 SOURCE HEADER [LOW HIGH]
//
// TYPE is the pentode type 0..6, push|pull the half whose scaled constants are used (push x 1.025,
// pull x 0.975), V1..V11 the stage's circuit values; LOW HIGH fix the whole-volt grid when a
// model's table is fixed elsewhere, otherwise the sweep's own limits are used.
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace VantorLib;

namespace
{
bool parseDouble (const std::string& text, double& value)
{
    const auto r = std::from_chars (text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseCircuit (const std::string& text, std::vector<double>& values)
{
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min (text.find (',', start), text.size());
        double v;
        if (!parseDouble (text.substr (start, end - start), v))
            return false;
        values.push_back (v);
        start = end + 1;
    }
    return values.size() == BasePentodeStage::circuitSize;
}

bool writeFile (const char* path, const std::function<bool (std::FILE*)>& write)
{
    const std::string temporary = std::string (path) + ".tmp";
    std::FILE* f = std::fopen (temporary.c_str(), "w");
    if (f == nullptr)
        return false;
    const bool ok = write (f);
    if (std::fclose (f) != 0 || !ok)
    {
        std::remove (temporary.c_str());
        return false;
    }
    return std::rename (temporary.c_str(), path) == 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 7 && argc != 9)
    {
        std::fprintf (stderr, "usage: %s NAME TYPE push|pull V1,...,V11 SOURCE HEADER [LOW HIGH]\n", argv[0]);
        return 2;
    }
    const char* name = argv[1];
    double typeValue;
    std::vector<double> circuit;
    const bool push = std::strcmp (argv[3], "push") == 0;
    if (!parseDouble (argv[2], typeValue) || typeValue < 0 || typeValue > 6 ||
        (!push && std::strcmp (argv[3], "pull") != 0) || !parseCircuit (argv[4], circuit))
    {
        std::fprintf (stderr, "%s: bad type, half or circuit\n", argv[0]);
        return 2;
    }
    double low = 0.0, high = 0.0;
    if (argc == 9 && (!parseDouble (argv[7], low) || !parseDouble (argv[8], high) || !(low < high)))
    {
        std::fprintf (stderr, "%s: bad range\n", argv[0]);
        return 2;
    }

    const PentodeTypeModels models (static_cast<int> (typeValue));
    PushPullPentodeStage stage (push ? &models.getPush() : &models.getPull(), circuit.data(), 48000.0, false);
    const PentodeCurveTables tables = argc == 9 ? stage.generateCurveTables (low, high) : stage.generateCurveTables();

    if (!writeFile (argv[5], [&] (std::FILE* f) { return tables.writeSource (f, name); }) ||
        !writeFile (argv[6], [&] (std::FILE* f) { return PentodeCurveTables::writeHeader (f, name); }))
    {
        std::fprintf (stderr, "%s: cannot write %s\n", argv[0], name);
        return 1;
    }
    return 0;
}
