/*
 * Holds the name, default and shown text of each processor parameter and the default of each
 * metadata entry, and builds the default program from them. Two constant tables carry the data;
 * the accessors read them by row, and createDefaultProgram runs defineParameters and then
 * defineMetadata over a new program. A row's position is the parameter's index, which
 * ProcessorParameterBindings.cpp repeats as literal numbers, so a row put in the middle would
 * shift all later ones away from their bindings. The accessors check no index. The tables are
 * compile-time constants, so reading them needs no lock and no set-up.
 */
#include "processor/ProcessorParameters.h"

#include "framework/ParameterRange.h"

namespace
{
// Index order. The display texts are stored as the host has always shown them, misspelling included.
constexpr ProcessorParameters::Entry entries[ProcessorParameters::numParameters] = {
    {"Input Level", 0.5f, "Unused"},  // 0
    {"Tuner Status", 0.5f, nullptr},  // 1
    {"Noise Gate Status", 1.0f, "Unused"},  // 2
    {"Noise Gate Threshold", 0.0f, nullptr},  // 3
    {"Stomps Status", 1.0f, nullptr},  // 4
    {"Delay Status", 0.0f, nullptr},  // 5
    {"Delay Delay Time", 0.5f, nullptr},  // 6
    {"Delay Delay Tempo", 0.5f, nullptr},  // 7
    {"Delay BPM Sync", 1.0f, nullptr},  // 8
    {"Delay Feedback", 0.5f, nullptr},  // 9
    {"Delay Mix", 0.5f, nullptr},  // 10
    {"Delay HPF", 0.0f, nullptr},  // 11
    {"Delay LPF", 1.0f, nullptr},  // 12
    {"Delay Mod Rate", 0.5f, nullptr},  // 13
    {"Delay Mod Depth", 0.0f, nullptr},  // 14
    {"Delay Position", 1.0f, nullptr},  // 15
    {"Reverb Status", 0.0f, nullptr},  // 16
    {"Reverb Wet Level", 0.5f, nullptr},  // 17
    {"Reverb Pre Delay", 0.0f, nullptr},  // 18
    {"Reverb Time", 0.5f, nullptr},  // 19
    {"Reverb HPF", 0.0f, nullptr},  // 20
    {"Reverb LPF", 1.0f, nullptr},  // 21
    {"Reverb Mod Rate", 0.5f, nullptr},  // 22
    {"Reverb Mod Depth", 0.0f, nullptr},  // 23
    {"Reverb Position", 1.0f, nullptr},  // 24
    {"OD Status", 0.0f, nullptr},  // 25
    {"OD Model", 0.0f, nullptr},  // 26
    {"Amp A Status", 1.0f, nullptr},  // 27
    {"Amp A Model", 0.0f, nullptr},  // 28
    {"Amp B Status", 1.0f, nullptr},  // 29
    {"Amp B Model", 0.3f, nullptr},  // 30
    {"OD1 Drive", 0.0f, nullptr},  // 31
    {"OD1 Tone", 0.5f, nullptr},  // 32
    {"OD1 Level", 0.5f, nullptr},  // 33
    {"OD1 Mode", 0.0f, nullptr},  // 34
    {"OD1 Clipping", 0.0f, nullptr},  // 35
    {"OD1 More Gain", 0.0f, nullptr},  // 36
    {"OD1 Bass", 0.0f, nullptr},  // 37
    {"Amp 1A Status", 1.0f, nullptr},  // 38
    {"Amp 1A Gain", 0.5f, nullptr},  // 39
    {"Amp 1A Bass", 0.5f, nullptr},  // 40
    {"Amp 1A Mids", 0.5f, nullptr},  // 41
    {"Amp 1A Treble", 0.5f, nullptr},  // 42
    {"Amp 1A Focus", 0.5f, nullptr},  // 43
    {"Amp 1A Resonance", 0.5f, nullptr},  // 44
    {"Amp 1A Presence", 0.5f, nullptr},  // 45
    {"Amp 1A Volume", 0.5f, nullptr},  // 46
    {"Amp 1A PT Type", 0.5f, nullptr},  // 47
    {"Amp 2A Status", 1.0f, nullptr},  // 48
    {"Amp 2A Gain", 0.5f, nullptr},  // 49
    {"Amp 2A Bass", 0.5f, nullptr},  // 50
    {"Amp 2A Mids", 0.5f, nullptr},  // 51
    {"Amp 2A Treble", 0.5f, nullptr},  // 52
    {"Amp 2A Focus", 0.5f, nullptr},  // 53
    {"Amp 2A Presence", 0.5f, nullptr},  // 54
    {"Amp 2A Volume", 0.5f, nullptr},  // 55
    {"Amp 2A PT Type", 0.0f, nullptr},  // 56
    {"Amp 3A Status", 1.0f, nullptr},  // 57
    {"Amp 3A Channel", 0.0f, nullptr},  // 58
    {"Amp 3A Ch2 Mode", 0.0f, nullptr},  // 59
    {"Amp 3A Ch2 Gain", 0.5f, nullptr},  // 60
    {"Amp 3A Ch2 Bass", 0.5f, nullptr},  // 61
    {"Amp 3A Ch2 Mids", 0.5f, nullptr},  // 62
    {"Amp 3A Ch2 Treble", 0.5f, nullptr},  // 63
    {"Amp 3A Ch2 Presence", 0.5f, nullptr},  // 64
    {"Amp 3A Ch2 Volume", 0.5f, nullptr},  // 65
    {"Amp 3A Ch3 Mode", 0.0f, nullptr},  // 66
    {"Amp 3A Ch3 Gain", 0.5f, nullptr},  // 67
    {"Amp 3A Ch3 Bass", 0.5f, nullptr},  // 68
    {"Amp 3A Ch3 Mids", 0.5f, nullptr},  // 69
    {"Amp 3A Ch3 Treble", 0.5f, nullptr},  // 70
    {"Amp 3A Ch3 Presence", 0.5f, nullptr},  // 71
    {"Amp 3A Ch3 Volume", 0.5f, nullptr},  // 72
    {"Amp 3A Master Volume", 0.5f, nullptr},  // 73
    {"Amp 3A PT Type", 0.5f, nullptr},  // 74
    {"Amp 4A Status", 1.0f, nullptr},  // 75
    {"Amp 4A Channel", 0.0f, nullptr},  // 76
    {"Amp 4A Ch2 Gain", 0.5f, nullptr},  // 77
    {"Amp 4A Ch2 Bass", 0.5f, nullptr},  // 78
    {"Amp 4A Ch2 Mids", 0.5f, nullptr},  // 79
    {"Amp 4A Ch2 Treble", 0.5f, nullptr},  // 80
    {"Amp 4A Ch2 Volume", 0.5f, nullptr},  // 81
    {"Amp 4A Ch3 Gain", 0.5f, nullptr},  // 82
    {"Amp 4A Ch3 Bass", 0.5f, nullptr},  // 83
    {"Amp 4A Ch3 Mids", 0.5f, nullptr},  // 84
    {"Amp 4A Ch3 Treble", 0.5f, nullptr},  // 85
    {"Amp 4A Ch3 Volume", 0.5f, nullptr},  // 86
    {"Amp 4A Deep", 0.5f, nullptr},  // 87
    {"Amp 4A Presence", 0.5f, nullptr},  // 88
    {"Amp 4A Master Volume", 0.5f, nullptr},  // 89
    {"Amp 4A PT Type", 1.0f, nullptr},  // 90
    {"Amp 5A Status", 1.0f, nullptr},  // 91
    {"Amp 5A Mode", 0.0f, nullptr},  // 92
    {"Amp 5A Gain", 0.5f, nullptr},  // 93
    {"Amp 5A Ultra Low", 0.0f, nullptr},  // 94
    {"Amp 5A Ultra High", 0.0f, nullptr},  // 95
    {"Amp 5A Bass", 0.5f, nullptr},  // 96
    {"Amp 5A Mids", 0.5f, nullptr},  // 97
    {"Amp 5A Midrange", 0.5f, nullptr},  // 98
    {"Amp 5A Treble", 0.5f, nullptr},  // 99
    {"Amp 5A Volume", 0.5f, nullptr},  // 100
    {"Amp 5A PT Type", 0.5f, nullptr},  // 101
    {"Amp 6A Status", 1.0f, nullptr},  // 102
    {"Amp 6A Channel", 1.0f, nullptr},  // 103
    {"Amp 6A Boost Status", 1.0f, nullptr},  // 104
    {"Amp 6A Boost Gain", 0.0f, nullptr},  // 105
    {"Amp 6A Boost Tone", 0.5f, nullptr},  // 106
    {"Amp 6A Boost Volume", 0.5f, nullptr},  // 107
    {"Amp 6A Clean Mode", 0.5f, nullptr},  // 108
    {"Amp 6A Clean Gain", 0.5f, nullptr},  // 109
    {"Amp 6A Clean Bass", 0.5f, nullptr},  // 110
    {"Amp 6A Clean Mid", 0.5f, nullptr},  // 111
    {"Amp 6A Clean Treble", 0.5f, nullptr},  // 112
    {"Amp 6A Clean Volume", 0.5f, nullptr},  // 113
    {"Amp 6A Lead Mode", 1.0f, nullptr},  // 114
    {"Amp 6A Lead Gain", 0.5f, nullptr},  // 115
    {"Amp 6A Lead Bass", 0.5f, nullptr},  // 116
    {"Amp 6A Lead Mid", 0.5f, nullptr},  // 117
    {"Amp 6A Lead Treble", 0.5f, nullptr},  // 118
    {"Amp 6A Lead Volume", 0.5f, nullptr},  // 119
    {"Amp 6A Lead Mid Shift", 0.0f, nullptr},  // 120
    {"Amp 6A Master", 0.5f, nullptr},  // 121
    {"Amp 6A Presence", 0.5f, nullptr},  // 122
    {"Amp 6A Depth", 0.5f, nullptr},  // 123
    {"Amp 6A Feedback", 0.0f, nullptr},  // 124
    {"Amp 1B Status", 1.0f, nullptr},  // 125
    {"Amp 1B Gain", 0.5f, nullptr},  // 126
    {"Amp 1B Bass", 0.5f, nullptr},  // 127
    {"Amp 1B Mids", 0.5f, nullptr},  // 128
    {"Amp 1B Treble", 0.5f, nullptr},  // 129
    {"Amp 1B Focus", 0.5f, nullptr},  // 130
    {"Amp 1B Resonance", 0.5f, nullptr},  // 131
    {"Amp 1B Presence", 0.5f, nullptr},  // 132
    {"Amp 1B Volume", 0.5f, nullptr},  // 133
    {"Amp 1B PT Type", 0.5f, nullptr},  // 134
    {"Amp 2B Status", 1.0f, nullptr},  // 135
    {"Amp 2B Gain", 0.5f, nullptr},  // 136
    {"Amp 2B Bass", 0.5f, nullptr},  // 137
    {"Amp 2B Mids", 0.5f, nullptr},  // 138
    {"Amp 2B Treble", 0.5f, nullptr},  // 139
    {"Amp 2B Focus", 0.5f, nullptr},  // 140
    {"Amp 2B Presence", 0.5f, nullptr},  // 141
    {"Amp 2B Volume", 0.5f, nullptr},  // 142
    {"Amp 2B PT Type", 0.0f, nullptr},  // 143
    {"Amp 3B Status", 1.0f, nullptr},  // 144
    {"Amp 3B Channel", 0.0f, nullptr},  // 145
    {"Amp 3B Ch2 Mode", 0.0f, nullptr},  // 146
    {"Amp 3B Ch2 Gain", 0.5f, nullptr},  // 147
    {"Amp 3B Ch2 Bass", 0.5f, nullptr},  // 148
    {"Amp 3B Ch2 Mids", 0.5f, nullptr},  // 149
    {"Amp 3B Ch2 Treble", 0.5f, nullptr},  // 150
    {"Amp 3B Ch2 Presence", 0.5f, nullptr},  // 151
    {"Amp 3B Ch2 Volume", 0.5f, nullptr},  // 152
    {"Amp 3B Ch3 Mode", 0.0f, nullptr},  // 153
    {"Amp 3B Ch3 Gain", 0.5f, nullptr},  // 154
    {"Amp 3B Ch3 Bass", 0.5f, nullptr},  // 155
    {"Amp 3B Ch3 Mids", 0.5f, nullptr},  // 156
    {"Amp 3B Ch3 Treble", 0.5f, nullptr},  // 157
    {"Amp 3B Ch3 Presence", 0.5f, nullptr},  // 158
    {"Amp 3B Ch3 Volume", 0.5f, nullptr},  // 159
    {"Amp 3B Master Volume", 0.5f, nullptr},  // 160
    {"Amp 3B PT Type", 0.5f, nullptr},  // 161
    {"Amp 4B Status", 1.0f, nullptr},  // 162
    {"Amp 4B Channel", 0.0f, nullptr},  // 163
    {"Amp 4B Ch2 Gain", 0.5f, nullptr},  // 164
    {"Amp 4B Ch2 Bass", 0.5f, nullptr},  // 165
    {"Amp 4B Ch2 Mids", 0.5f, nullptr},  // 166
    {"Amp 4B Ch2 Treble", 0.5f, nullptr},  // 167
    {"Amp 4B Ch2 Volume", 0.5f, nullptr},  // 168
    {"Amp 4B Ch3 Gain", 0.5f, nullptr},  // 169
    {"Amp 4B Ch3 Bass", 0.5f, nullptr},  // 170
    {"Amp 4B Ch3 Mids", 0.5f, nullptr},  // 171
    {"Amp 4B Ch3 Treble", 0.5f, nullptr},  // 172
    {"Amp 4B Ch3 Volume", 0.5f, nullptr},  // 173
    {"Amp 4B Deep", 0.5f, nullptr},  // 174
    {"Amp 4B Presence", 0.5f, nullptr},  // 175
    {"Amp 4B Master Volume", 0.5f, nullptr},  // 176
    {"Amp 4B PT Type", 0.5f, nullptr},  // 177
    {"Amp 5B Status", 1.0f, nullptr},  // 178
    {"Amp 5B Mode", 0.0f, nullptr},  // 179
    {"Amp 5B Gain", 0.5f, nullptr},  // 180
    {"Amp 5B Ultra Low", 0.0f, nullptr},  // 181
    {"Amp 5B Ultra High", 0.0f, nullptr},  // 182
    {"Amp 5B Bass", 0.5f, nullptr},  // 183
    {"Amp 5B Mids", 0.5f, nullptr},  // 184
    {"Amp 5B Midrange", 0.5f, nullptr},  // 185
    {"Amp 5B Treble", 0.5f, nullptr},  // 186
    {"Amp 5B Volume", 0.5f, nullptr},  // 187
    {"Amp 5B PT Type", 0.5f, nullptr},  // 188
    {"Amp 6B Status", 1.0f, nullptr},  // 189
    {"Amp 6B Channel", 1.0f, nullptr},  // 190
    {"Amp 6B Boost Status", 1.0f, nullptr},  // 191
    {"Amp 6B Boost Gain", 0.0f, nullptr},  // 192
    {"Amp 6B Boost Tone", 0.5f, nullptr},  // 193
    {"Amp 6B Boost Volume", 0.5f, nullptr},  // 194
    {"Amp 6B Clean Mode", 0.5f, nullptr},  // 195
    {"Amp 6B Clean Gain", 0.5f, nullptr},  // 196
    {"Amp 6B Clean Bass", 0.5f, nullptr},  // 197
    {"Amp 6B Clean Mid", 0.5f, nullptr},  // 198
    {"Amp 6B Clean Treble", 0.5f, nullptr},  // 199
    {"Amp 6B Clean Volume", 0.5f, nullptr},  // 200
    {"Amp 6B Lead Mode", 1.0f, nullptr},  // 201
    {"Amp 6B Lead Gain", 0.5f, nullptr},  // 202
    {"Amp 6B Lead Bass", 0.5f, nullptr},  // 203
    {"Amp 6B Lead Mid", 0.5f, nullptr},  // 204
    {"Amp 6B Lead Treble", 0.5f, nullptr},  // 205
    {"Amp 6B Lead Volume", 0.5f, nullptr},  // 206
    {"Amp 6B Lead Mid Shift", 0.0f, nullptr},  // 207
    {"Amp 6B Master", 0.5f, nullptr},  // 208
    {"Amp 6B Presence", 0.5f, nullptr},  // 209
    {"Amp 6B Depth", 0.5f, nullptr},  // 210
    {"Amp 6B Feedback", 0.0f, nullptr},  // 211
    {"Cab A Status", 1.0f, nullptr},  // 212
    {"Cab A Model", 0.0f, "Unused"},  // 213
    {"Cab B Status", 1.0f, nullptr},  // 214
    {"Cab B Model", 0.2f, "Unusued"},  // 215
    {"Mixer Mode", 0.0f, nullptr},  // 216
    {"Mixer Chain A Level", 0.5f, nullptr},  // 217
    {"Mixer Chain B Level", 0.5f, nullptr},  // 218
    {"Mixer Chain A Solo", 0.0f, nullptr},  // 219
    {"Mixer Chain B Solo", 0.0f, nullptr},  // 220
    {"Mixer Level", 0.5f, nullptr},  // 221
    {"Eq Status", 1.0f, nullptr},  // 222
    {"Eq HP Freq", 0.0f, nullptr},  // 223
    {"Eq LP Freq", 1.0f, nullptr},  // 224
    {"Eq HS Freq", 0.5f, nullptr},  // 225
    {"Eq HS Gain", 0.5f, nullptr},  // 226
    {"Eq LS Freq", 0.5f, nullptr},  // 227
    {"Eq LS Gain", 0.5f, nullptr},  // 228
    {"Eq LMF Freq", 0.5f, nullptr},  // 229
    {"Eq LMF Gain", 0.5f, nullptr},  // 230
    {"Eq LMF Q", 0.0f, nullptr},  // 231
    {"Eq HMF Freq", 0.5f, nullptr},  // 232
    {"Eq HMF Gain", 0.5f, nullptr},  // 233
    {"Eq HMF Q", 0.0f, nullptr},  // 234
    {"Routing", 0.0f, nullptr},  // 235
    {"Output Level", 0.5f, nullptr},  // 236
    {"Cab A Mic X", 0.3f, "Cab A1 Mic X"},  // 237
    {"Cab A Mic Y", 0.5f, "Cab A1 Mic Y"},  // 238
    {"Cab A Mic Z", 0.0f, "Cab A1 Mic Z"},  // 239
    {"Cab A Mic W", 0.0f, "Cab A1 Mic W"},  // 240
    {"Cab A HPF", 0.0f, "Cab A1 HPF"},  // 241
    {"Cab A LPF", 1.0f, "Cab A1 LPF"},  // 242
    {"Cab A Resonance", 0.0f, "Cab A1 Resonance"},  // 243
    {"Cab B Mic X", 0.3f, "Cab B1 Mic X"},  // 244
    {"Cab B Mic Y", 0.5f, "Cab B1 Mic Y"},  // 245
    {"Cab B Mic Z", 0.0f, "Cab B1 Mic Z"},  // 246
    {"Cab B Mic W", 0.0f, "Cab B1 Mic W"},  // 247
    {"Cab B HPF", 0.0f, "Cab B1 HPF"},  // 248
    {"Cab B LPF", 1.0f, "Cab B1 LPF"},  // 249
    {"Cab B Resonance", 0.0f, "Cab B1 Resonance"},  // 250
    {"Cab A Phase", 0.0f, "Cab A1 Phase"},  // 251
    {"Cab A Level", 0.5f, "Cab A1 Level"},  // 252
    {"Cab B Phase", 0.0f, "Cab B1 Phase"},  // 253
    {"Cab B Level", 0.5f, "Cab B1 Level"},  // 254
    {"Cab A2 Model", 0.0f, "Unused"},  // 255
    {"Cab A2 Mic X", 0.3f, nullptr},  // 256
    {"Cab A2 Mic Y", 0.5f, nullptr},  // 257
    {"Cab A2 Mic Z", 0.0f, nullptr},  // 258
    {"Cab A2 Mic W", 0.0f, nullptr},  // 259
    {"Cab A2 HPF", 0.0f, nullptr},  // 260
    {"Cab A2 LPF", 1.0f, nullptr},  // 261
    {"Cab A2 Resonance", 0.0f, nullptr},  // 262
    {"Cab A2 Phase", 0.0f, nullptr},  // 263
    {"Cab A2 Level", 0.5f, nullptr},  // 264
    {"Cab B2 Model", 0.2f, "Unused"},  // 265
    {"Cab B2 Mic X", 0.3f, nullptr},  // 266
    {"Cab B2 Mic Y", 0.5f, nullptr},  // 267
    {"Cab B2 Mic Z", 0.0f, nullptr},  // 268
    {"Cab B2 Mic W", 0.0f, nullptr},  // 269
    {"Cab B2 HPF", 0.0f, nullptr},  // 270
    {"Cab B2 LPF", 1.0f, nullptr},  // 271
    {"Cab B2 Resonance", 0.0f, nullptr},  // 272
    {"Cab B2 Phase", 0.0f, nullptr},  // 273
    {"Cab B2 Level", 0.5f, nullptr},  // 274
    {"Cabs A Balance", 0.0f, nullptr},  // 275
    {"Cabs B Balance", 0.0f, nullptr},  // 276
    {"Fuzz Status", 0.0f, nullptr},  // 277
    {"Fuzz Model", 0.0f, nullptr},  // 278
    {"Fuzz Impedence", 0.2f, nullptr},  // 279
    {"Fuzz Sustain", 0.5f, nullptr},  // 280
    {"Fuzz Clip", 0.0f, nullptr},  // 281
    {"Fuzz Crunch", 0.5f, nullptr},  // 282
    {"Fuzz Voice", 0.0f, nullptr},  // 283
    {"Fuzz Filter", 0.5f, nullptr},  // 284
    {"Fuzz Scoop", 0.5f, nullptr},  // 285
    {"Fuzz Loudness", 0.5f, nullptr},  // 286
};

// One row of the metadata defaults, in effect a small variant: kind tells whether text or flag
// holds the value, and a field that is not in use holds a filler (null or false). With only plain
// pointers and flags in it, the table can be constexpr; the Vantor::Variant is built when
// getMetadataDefault is called.
struct MetadataEntry
{
    // The cabinet bindings name the same keys, such as "InternalCabinetA2", so a spelling changed
    // here must be changed there too.
    const char* key;
    // The enum is scoped because its text and flag would otherwise clash with the members of the
    // same names below.
    enum class Kind
    {
        // The value is in the text field; each row of this kind gives a literal there, even where
        // it is empty.
        text,
        // The value is in the flag field, where false is a real default and not the sign of a
        // missing value.
        flag,
        // The value is in neither field: getMetadataDefault answers presetTempo for any row of
        // this kind, so a second number with another default would need a field of its own.
        number,
        // The key is defined with a default-constructed Variant, and both fields are fillers.
        none
    } kind;
    // Points to a string literal, which lives as long as the process, so a row owns nothing and
    // frees nothing. Null in the rows of the other kinds.
    const char* text;
    // True in two rows, AmpCabinetALocked and AmpCabinetBLocked, so the default program has both
    // cabinets locked to their amplifiers, while the six link flags start off.
    bool flag;
};

// The first 16 rows are the keys that the two cabinet bindings bind, eight for each chain; the
// last three are bound by neither. The size comes from numMetadataEntries: a row too many does not
// compile, but a row too few does, and leaves a null key at the end. Change the rows and the
// constant together.
constexpr MetadataEntry metadataEntries[ProcessorParameters::numMetadataEntries] = {
    {"InternalCabinetA", MetadataEntry::Kind::text, "Cab 1", false},
    {"IRPathA", MetadataEntry::Kind::text, "", false},
    {"AmpCabinetALocked", MetadataEntry::Kind::flag, nullptr, true},
    {"InternalCabinetB", MetadataEntry::Kind::text, "Cab 1", false},
    {"IRPathB", MetadataEntry::Kind::text, "", false},
    {"AmpCabinetBLocked", MetadataEntry::Kind::flag, nullptr, true},
    {"InternalCabinetA2", MetadataEntry::Kind::text, "Cab 1", false},
    {"IRPathA2", MetadataEntry::Kind::text, "", false},
    {"InternalCabinetB2", MetadataEntry::Kind::text, "Cab 1", false},
    {"IRPathB2", MetadataEntry::Kind::text, "", false},
    {"CabsALinkDistance", MetadataEntry::Kind::flag, nullptr, false},
    {"CabsALinkHPF", MetadataEntry::Kind::flag, nullptr, false},
    {"CabsALinkLPF", MetadataEntry::Kind::flag, nullptr, false},
    {"CabsBLinkDistance", MetadataEntry::Kind::flag, nullptr, false},
    {"CabsBLinkHPF", MetadataEntry::Kind::flag, nullptr, false},
    {"CabsBLinkLPF", MetadataEntry::Kind::flag, nullptr, false},
    {"Routing", MetadataEntry::Kind::text, "Mono", false},
    {"Preset BPM", MetadataEntry::Kind::number, nullptr, false},
    {"MIDI Bindings", MetadataEntry::Kind::none, nullptr, false},
};

// In beats per minute, the default of "Preset BPM". Its type is double so that the Variant is
// built from a floating-point number, not an integer.
constexpr double presetTempo = 120.0;
} // namespace

// Gives the table's own row, not a copy; the reference stays valid for the life of the process
// because the table is static. The index must lie in 0..numParameters - 1 (0..286), since any
// other value reads outside the table. The row's displayName may be null, so a caller that needs
// the text to show is better served by getDisplayName.
const ProcessorParameters::Entry& ProcessorParameters::getEntry (int index) noexcept
{
    return entries[index];
}

// Builds a new String on each call, where getEntry gives access to the stored literal. The result
// is the row's own name even if another text is shown: 237 gives "Cab A Mic X".
Vantor::String ProcessorParameters::getName (int index)
{
    return Vantor::String (entries[index].name);
}

// Shown texts are not unique: 0, 2, 213, 255 and 265 all give "Unused". Code that has to find a
// parameter should therefore go by its index or its name, not by this text.
Vantor::String ProcessorParameters::getDisplayName (int index)
{
    const Entry& entry = entries[index];
    // A null displayName means that the name serves as both: 256 gives "Cab A2 Mic X" from its
    // name, while 237 gives "Cab A1 Mic X" from its displayName. The choice is made on the
    // pointers, before a String is built, so the null is not passed on.
    return Vantor::String (entry.displayName != nullptr ? entry.displayName : entry.name);
}

// The value is on the 0..1 scale of defineParameters, not in a unit such as dB or Hz: index 30
// gives 0.3. It is read from the same field that defineParameters uses, so it agrees with the
// default program.
float ProcessorParameters::getDefault (int index) noexcept
{
    return entries[index].defaultValue;
}

// Here entry is a row of the metadata table, 0..numMetadataEntries - 1 (0..18), and not a
// parameter index; it is not checked. Row 17 gives "Preset BPM". The pointer is to a literal, so
// the caller must not free it.
const char* ProcessorParameters::getMetadataKey (int entry) noexcept
{
    return metadataEntries[entry].key;
}

// Builds a Variant from whatever the row's kind points to: row 2 gives the flag true, row 16 the
// text "Mono", row 17 the number 120, and row 18 a default-constructed Variant. The row number has
// the same limits as in getMetadataKey, so one loop counter can serve both.
Vantor::Variant ProcessorParameters::getMetadataDefault (int entry)
{
    const MetadataEntry& e = metadataEntries[entry];
    // There is no default label: each kind has its own case, so a compiler that warns of unhandled
    // enumerators will point here when a kind is added.
    switch (e.kind)
    {
        case MetadataEntry::Kind::text:
            return Vantor::Variant (e.text);
        case MetadataEntry::Kind::flag:
            return Vantor::Variant (e.flag);
        case MetadataEntry::Kind::number:
            return Vantor::Variant (presetTempo);
        case MetadataEntry::Kind::none:
            break;
    }
    // Reached by kind none through its break. The return also has to stand after the switch
    // because an enum may hold a value that no case names, and the function must return something
    // on that path too.
    return Vantor::Variant();
}

// Defines each parameter under the index of its table row, taking name, default and shown text
// from that row. The loop runs to numParameters, the same count createDefaultProgram gives the
// program it makes, so the two agree in size; a program passed in from elsewhere should be made
// with that count as well.
void ProcessorParameters::defineParameters (Vantor::Program& program)
{
    // One range serves all the parameters, switches and model choices included, and each default
    // in the table lies within it. A parameter with limits of its own would need a separate range
    // here.
    const Vantor::ParameterRange linear (0.0f, 1.0f, 0);
    // The counter i is at once the table row, the parameter's index and the argument of
    // getVersionHint, so the three cannot drift apart.
    for (int i = 0; i < numParameters; ++i)
        program.defineParameter (i, getName (i), entries[i].defaultValue, linear, getDisplayName (i), false,
                                 getVersionHint (i));
}

// Metadata are defined by key, not by number, so rows may be reordered without touching the
// bindings, unlike the parameter rows. Callers that use row numbers with getMetadataKey or
// getMetadataDefault would still see the change.
void ProcessorParameters::defineMetadata (Vantor::Program& program)
{
    // Key and default come from the same row, and "MIDI Bindings" is defined like the others
    // although its row has no value.
    for (int i = 0; i < numMetadataEntries; ++i)
        program.defineMetadata (Vantor::String (metadataEntries[i].key), getMetadataDefault (i));
}

// Makes a new program on each call and returns it by value, so a caller can change its own without
// affecting the next one. The restore in setStateInformation asks for one each time it runs.
Vantor::Program ProcessorParameters::createDefaultProgram()
{
    // The count must match the parameter table, which is sized by the same constant. If
    // numParameters grew without a new row, the table would still compile, with a null name and a
    // default of 0 in its last row.
    Vantor::Program program (Vantor::String ("Default"), numParameters, Vantor::String (""));
    defineParameters (program);
    // Without this step the program would have its parameters but none of the keys, such as
    // "Routing" and "Preset BPM", that the processor's metadata handling works with.
    defineMetadata (program);
    return program;
}
