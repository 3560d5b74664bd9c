#include "EmoticonGrid.h"

namespace vestrel
{
namespace
{

// One shortcut per picture, in the order of the picture files (file n shows the entry at n - 1).
constexpr const wchar_t* kShortcuts[EmoticonGrid::kImageCount] = {
    L":)",    L":D",   L":O",    // row 1
    L":P",    L";)",   L":-#",   // row 2
    L"(H)",   L"8-|",  L"<:o)",  // row 3
    L"(brb)", L"^o)",  L":-S",   // row 4
    L"*-)",   L":-|",  L"8-)",   // row 5
    L":^)",   L":-(",  L":'(",   // row 6
    L"|-)",   L":-*",  L":-$",   // row 7
    L":@",    L"+o(",  L"8o|",   // row 8
    L"(a)",   L"(6)",  L"(co)",  // row 9
    L":-[",   L"(^)",  L"(pi)",  // row 10
    L"(pl)",  L"(||)", L"(b)",   // row 11
    L"(d)",   L"(c)",  L"(l)",   // row 12
    L"(u)",   L"(k)",  L"(g)",   // row 13
    L"(e)",   L"(f)",  L"(w)",   // row 14
    L"(y)",   L"(n)",  L"(t)",   // row 15
    L"(i)",   L"(yn)", L"(z)",   // row 16
    L"(x)",   L"({)",  L"(})",   // row 17
    L"(m)",   L"(h5)", L"(mp)",  // row 18
    L"(&)",   L"(@)",  L"(tu)",  // row 19
    L"(p)",   L"(~)",  L"(8)",   // row 20
    L"(o)",   L"(ci)", L"(ip)",  // row 21
    L"(#)",   L"(r)",  L"(s)",   // row 22
    L"(*)",   L"(st)", L"(li)",  // row 23
    L"(um)",  L"(sn)", L"(bah)", // row 24
    L"(%)",   L"(?)",  L"(xx)",  // row 25
    L"(au)",  L"(ap)", L"(mo)",  // row 26
    L"(so)",                     // row 27
};

} // namespace

const wchar_t* EmoticonGrid::Shortcut(int image)
{
    if (image < 0 || image >= kImageCount)
        return nullptr;
    return kShortcuts[image];
}

} // namespace vestrel
