// How a display name reads: style codes, colour codes and emoticon shortcuts, as the messaging client reads
// them.
#include "NameRuns.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace vestrel
{
namespace
{

// Runs written out one after another: «text», then #n for emoticon n, the letters B I U S of the styles on,
// and $n for colour n.
std::wstring Describe(const std::vector<NameRun>& runs)
{
    std::wstring out;
    for (const NameRun& run : runs)
    {
        if (!out.empty())
            out += L' ';
        out += L"\u00AB" + run.text + L"\u00BB";
        if (run.emoticon >= 0)
            out += L"#" + std::to_wstring(run.emoticon);
        out += std::wstring(run.style.bold ? L"B" : L"") + (run.style.italic ? L"I" : L"") +
               (run.style.underline ? L"U" : L"") + (run.style.strike ? L"S" : L"");
        if (run.style.colour >= 0)
            out += L"$" + std::to_wstring(run.style.colour);
    }
    return out;
}

struct ParseCase
{
    const wchar_t* name;
    const wchar_t* runs;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    std::string narrow;
    for (const wchar_t* p = c.name; *p; ++p)
        narrow += *p < 128 ? static_cast<char>(*p) : '?';
    *os << narrow;
}

class NameParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(NameParsing, GivesTheRunsTheClientShows)
{
    EXPECT_EQ(Describe(vestrel::ParseName(GetParam().name)), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, NameParsing,
    ::testing::Values(ParseCase{L"Sam", L"\u00ABSam\u00BB"}, ParseCase{L"(!FB)Sam", L"\u00ABSam\u00BBB"},
                      ParseCase{L"(!FI)Sam", L"\u00ABSam\u00BBI"},
                      ParseCase{L"(!FU)Sam", L"\u00ABSam\u00BBU"},
                      ParseCase{L"(!FS)Sam", L"\u00ABSam\u00BBS"},
                      // A style goes on from where its code stands; nothing switches it off.
                      ParseCase{L"a(!FB)b(!FI)c(!FU)(!FS)d",
                                L"\u00ABa\u00BB \u00ABb\u00BBB \u00ABc\u00BBBI \u00ABd\u00BBBIUS"},
                      ParseCase{L"(!FB)(!FB)x", L"\u00ABx\u00BBB"}));

INSTANTIATE_TEST_SUITE_P(
    Colours, NameParsing,
    ::testing::Values(
        ParseCase{L"\u00B7$0x", L"\u00ABx\u00BB$0"}, ParseCase{L"\u00B7$1x", L"\u00ABx\u00BB$1"},
        ParseCase{L"\u00B7$2x", L"\u00ABx\u00BB$2"}, ParseCase{L"\u00B7$3x", L"\u00ABx\u00BB$3"},
        ParseCase{L"\u00B7$4x", L"\u00ABx\u00BB$4"}, ParseCase{L"\u00B7$5x", L"\u00ABx\u00BB$5"},
        ParseCase{L"\u00B7$6x", L"\u00ABx\u00BB$6"}, ParseCase{L"\u00B7$7x", L"\u00ABx\u00BB$7"},
        ParseCase{L"\u00B7$8x", L"\u00ABx\u00BB$8"}, ParseCase{L"\u00B7$9x", L"\u00ABx\u00BB$9"},
        ParseCase{L"\u00B7$10x", L"\u00ABx\u00BB$10"}, ParseCase{L"\u00B7$11x", L"\u00ABx\u00BB$11"},
        ParseCase{L"\u00B7$12x", L"\u00ABx\u00BB$12"}, ParseCase{L"\u00B7$13x", L"\u00ABx\u00BB$13"},
        ParseCase{L"\u00B7$19x", L"\u00ABx\u00BB$19"}, ParseCase{L"\u00B7$20x", L"\u00ABx\u00BB$20"},
        // The longest number that is a colour wins: 14 is none, so ·$1 and the text 4.
        ParseCase{L"\u00B7$14", L"\u00AB4\u00BB$1"},
        // Numbers carry no leading zero: ·$0, then the text 5.
        ParseCase{L"\u00B7$05", L"\u00AB5\u00BB$0"},
        // A later colour replaces the earlier one and keeps the styles.
        ParseCase{L"(!FB)\u00B7$4a\u00B7$12b", L"\u00ABa\u00BBB$4 \u00ABb\u00BBB$12"}));

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, NameParsing,
    ::testing::Values(
        ParseCase{L":)", L"\u00AB:)\u00BB#0"},
        // (b), (brb) and (bah) start alike: the longest that matches is taken.
        ParseCase{L"(brb)", L"\u00AB(brb)\u00BB#9"}, ParseCase{L"(bah)", L"\u00AB(bah)\u00BB#71"},
        ParseCase{L"(b)", L"\u00AB(b)\u00BB#32"},
        ParseCase{L"(s)(sn)(so)(st)", L"\u00AB(s)\u00BB#65 \u00AB(sn)\u00BB#70 "
                                      L"\u00AB(so)\u00BB#78 \u00AB(st)\u00BB#67"},
        ParseCase{L"(y)(yn)", L"\u00AB(y)\u00BB#42 \u00AB(yn)\u00BB#46"},
        // Where two shortcuts overlap, the one that starts first is taken whole.
        ParseCase{L":-(b)", L"\u00AB:-(\u00BB#16 \u00ABb)\u00BB"},
        ParseCase{L"(!FB)(brb)(b):-(<:o)", L"\u00AB(brb)\u00BB#9B \u00AB(b)\u00BB#32B \u00AB:-(\u00BB#16B "
                                           L"\u00AB<:o)\u00BB#8B"},
        ParseCase{L"(!FB)Sam\u00B7$4 :)", L"\u00ABSam\u00BBB \u00AB \u00BBB$4 \u00AB:)\u00BB#0B$4"}));

INSTANTIATE_TEST_SUITE_P(
    Ends, NameParsing,
    ::testing::Values(ParseCase{L"", L""}, ParseCase{L"(!FB)", L""}, ParseCase{L"\u00B7$4(!FI)", L""},
                      ParseCase{L"Sam(!FB)", L"\u00ABSam\u00BB"},
                      ParseCase{L"Sam\u00B7$4", L"\u00ABSam\u00BB"},
                      ParseCase{L":)Sam:)", L"\u00AB:)\u00BB#0 \u00ABSam\u00BB \u00AB:)\u00BB#0"},
                      // A code cut short at the end is text.
                      ParseCase{L"Sam(!FB", L"\u00ABSam(!FB\u00BB"},
                      ParseCase{L"Sam\u00B7$", L"\u00ABSam\u00B7$\u00BB"},
                      ParseCase{L"Sam\u00B7", L"\u00ABSam\u00B7\u00BB"}));

INSTANTIATE_TEST_SUITE_P(
    Unknown, NameParsing,
    ::testing::Values(ParseCase{L"(!FX)", L"\u00AB(!FX)\u00BB"}, ParseCase{L"(!fb)", L"\u00AB(!fb)\u00BB"},
                      ParseCase{L"(!FB]", L"\u00AB(!FB]\u00BB"},
                      ParseCase{L"\u00B7$ $4", L"\u00AB\u00B7$ $4\u00BB"},
                      ParseCase{L"\u00B7$x", L"\u00AB\u00B7$x\u00BB"}, ParseCase{L"$4", L"\u00AB$4\u00BB"},
                      ParseCase{L"(!FX)\u00B7$ $4(!FB", L"\u00AB(!FX)\u00B7$ $4(!FB\u00BB"},
                      ParseCase{L"(zz)", L"\u00AB(zz)\u00BB"}));

INSTANTIATE_TEST_SUITE_P(
    SurrogatePairs, NameParsing,
    ::testing::Values(ParseCase{L"a\U0001F600b", L"\u00ABa\U0001F600b\u00BB"},
                      ParseCase{L"\U0001F600(!FB)\U0001F600",
                                L"\u00AB\U0001F600\u00BB \u00AB\U0001F600\u00BBB"},
                      ParseCase{L"\U0001F600:)\U0001F600",
                                L"\u00AB\U0001F600\u00BB \u00AB:)\u00BB#0 \u00AB\U0001F600\u00BB"},
                      ParseCase{L"\u00B7$4\U00020000", L"\u00AB\U00020000\u00BB$4"}));

// Names whose codes, shortcuts and surrogate pairs overlap every place a head can end at.
const wchar_t* const kHeadNames[] = {
    L"(!FB)Sam\u00B7$4 :) of the (!FI)Far\u00B7$12 Fields (brb) ;)",
    L":(!FB)\u00B7$1\u00B7$100(!FX)(H)(!FS)\U0001F600:)\U0001F600x",
    L"\U0001F600\U0001F600(!FU):):)\u00B7$20\u00B7$",
};

TEST(ParseNameHead, ReadsWhatParseNameReadsAsFarAsItGoes)
{
    for (const wchar_t* text : kHeadNames)
    {
        const std::wstring name = text;
        const std::vector<NameRun> whole = ParseName(name);
        for (size_t upTo = 0; upTo <= name.size() + 1; ++upTo)
        {
            SCOPED_TRACE(::testing::Message()
                         << "head up to " << upTo << " of name " << (&text - kHeadNames));
            std::vector<NameRun> head;
            const size_t read = ParseNameHead(name, upTo, head);
            EXPECT_GE(read, std::min(upTo, name.size()));
            ASSERT_LE(head.size(), whole.size());
            // Every run as the whole name has it, the last one perhaps cut short where the reading stopped.
            for (size_t k = 0; k < head.size(); ++k)
            {
                EXPECT_EQ(head[k].emoticon, whole[k].emoticon);
                EXPECT_EQ(head[k].style, whole[k].style);
                if (k + 1 < head.size())
                {
                    EXPECT_EQ(head[k].text, whole[k].text);
                }
                else
                {
                    EXPECT_EQ(whole[k].text.compare(0, head[k].text.size(), head[k].text), 0);
                }
            }
            if (read >= name.size())
            {
                EXPECT_EQ(Describe(head), Describe(whole));
            }
            // The rest, read on from where the head stopped, holds the emoticons the head does not.
            std::vector<int> emoticons;
            for (const NameRun& run : head)
                if (run.emoticon >= 0)
                    emoticons.push_back(run.emoticon);
            size_t at = read;
            for (int emoticon = 0; (emoticon = NextEmoticon(name, at)) >= 0;)
                emoticons.push_back(emoticon);
            std::vector<int> expected;
            for (const NameRun& run : whole)
                if (run.emoticon >= 0)
                    expected.push_back(run.emoticon);
            EXPECT_EQ(emoticons, expected);
        }
    }
}

TEST(PlainName, DropsTheCodesAndKeepsTheShortcutsAsText)
{
    EXPECT_EQ(PlainName(ParseName(L"(!FB)Sam\u00B7$4 :)")), L"Sam :)");
    EXPECT_EQ(PlainName(ParseName(L"(!FB)(!FI)\u00B7$12")), L"");
    EXPECT_EQ(PlainName(ParseName(L"a\U0001F600(!FU)b")), L"a\U0001F600b");
}

// The rule is written out so that it does not depend on the machine's runtime: here it must be Windows' own.
TEST(IsSpace, AgreesWithTheSystemsClassificationForEveryUnit)
{
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit)
        ASSERT_EQ(IsSpace(static_cast<wchar_t>(unit)), std::iswspace(static_cast<wint_t>(unit)) != 0)
            << std::hex << unit;
}

TEST(IsSpace, TakesTheSpacesOfEveryWidthAndNoLetter)
{
    for (const wchar_t unit : {L' ', L'\t', L'\u00A0', L'\u2000', L'\u200A', L'\u3000'})
        EXPECT_TRUE(IsSpace(unit)) << static_cast<unsigned>(unit);
    for (const wchar_t unit :
         {L'a', L'0', L'\u00B7', L'\u200B', L'\uFEFF', static_cast<wchar_t>(0xD800), L'\uFFFF'})
        EXPECT_FALSE(IsSpace(unit)) << static_cast<unsigned>(unit);
}

constexpr COLORREF kOtherwise = RGB(1, 2, 3);

TEST(ColourOfNumber, GivesTheColoursTheSwatchesShow)
{
    EXPECT_EQ(ColourOfNumber(1, kOtherwise), RGB(0, 0, 0));
    EXPECT_EQ(ColourOfNumber(4, kOtherwise), RGB(255, 0, 0));
    EXPECT_EQ(ColourOfNumber(5, kOtherwise), RGB(128, 64, 0));
    EXPECT_EQ(ColourOfNumber(12, kOtherwise), RGB(0, 0, 255));
    EXPECT_EQ(ColourOfNumber(19, kOtherwise), RGB(255, 192, 192));
    EXPECT_EQ(ColourOfNumber(20, kOtherwise), RGB(255, 192, 255));
    // 0 follows the colour scheme's window colour.
    EXPECT_EQ(ColourOfNumber(0, kOtherwise), ::GetSysColor(COLOR_WINDOW));
}

// A number no swatch has is drawn as text without a colour code is, in the colour the drawing gives it.
TEST(ColourOfNumber, GivesANumberNoSwatchHasTheDrawingsOwnColour)
{
    EXPECT_EQ(ColourOfNumber(50, kOtherwise), kOtherwise);
    EXPECT_EQ(ColourOfNumber(-1, kOtherwise), kOtherwise);
}

} // namespace
} // namespace vestrel
