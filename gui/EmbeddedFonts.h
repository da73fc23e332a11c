#pragma once

// Font files compiled into the program at build time (gui/CMakeLists.txt lists their sources).
namespace VantorFonts
{
extern const unsigned char interRegular[];
extern const int interRegularSize;
extern const unsigned char interBold[];
extern const int interBoldSize;
extern const unsigned char interItalic[];
extern const int interItalicSize;
extern const unsigned char interSemiBold[];
extern const int interSemiBoldSize;
extern const unsigned char digital[];
extern const int digitalSize;
} // namespace VantorFonts
