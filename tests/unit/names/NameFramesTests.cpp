// Frames of symbols around a stretch of a name: each frame's characters in code page 1252, no frame holding
// or making a code or a shortcut, and a table of names, stretches and the names they become.
#include "Decorations.h"

#include "CodePageFit.h"
#include "Codes.h"
#include "NameRuns.h"
#include "StretchCases.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace vestrel
{
namespace
{

// Every code and shortcut the client reads.
std::vector<std::wstring> AllTokens()
{
    std::vector<std::wstring> tokens;
    for (const StyleCode& code : kStyleCodes)
        tokens.push_back(code.code);
    for (const ColourCode& code : kColourCodes)
        tokens.push_back(code.code);
    for (const EmoticonCode& code : kEmoticonCodes)
        tokens.push_back(code.shortcut);
    return tokens;
}

// A text in code page 1252, or "?" where a character is not in it.
std::string InCodePage1252(const std::wstring& text)
{
    std::string bytes(text.size() * 2 + 1, '\0');
    BOOL usedDefault = FALSE;
    const int length =
        ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                              &bytes[0], static_cast<int>(bytes.size()), nullptr, &usedDefault);
    return usedDefault || length <= 0 ? "?" : bytes.substr(0, static_cast<size_t>(length));
}

TEST(NameFrames, AreTheMenusFramesInCodePage1252)
{
    const char* expected[kFrameCount] = {
        "(\xAF`\xB7._.\xB7[ Sam ]\xB7._.\xB7\xB4\xAF)",
        "\xB8.\xB7\xB4\xAF`\xB7.\xB8 Sam \xB8.\xB7\xB4\xAF`\xB7.\xB8",
        "\xBB-(\xAF`v\xB4\xAF)-\xBB Sam \xAB-(\xAF`v\xB4\xAF)-\xAB",
        "\x95.\xB8\xB8.\x95\xB4\xAF`\x95.\xB8\xB8.\x95 Sam \x95.\xB8\xB8.\x95\xB4\xAF`\x95.\xB8\xB8.\x95",
        "\xD7\xBA\xB0\x94\x98`\x94\xB0\xBA\xD7 Sam \xD7\xBA\xB0\x94\x98`\x94\xB0\xBA\xD7",
        "\xAB\xA4\xBB Sam \xAB\xA4\xBB",
        "-=[ Sam ]=-",
        "~*~ Sam ~*~",
    };
    for (size_t i = 0; i < kFrameCount; ++i)
    {
        const NameChange framed = FrameStretch(L"Sam", 0, 3, kFrames[i]);
        EXPECT_EQ(InCodePage1252(framed.name), expected[i]) << "frame " << i + 1;
        EXPECT_EQ(framed.start, 0u);
        EXPECT_EQ(framed.end, framed.name.size());
    }
}

TEST(NameFrames, HoldNoCodeAndNoShortcut)
{
    for (const NameFrame& frame : kFrames)
        for (const std::wstring part : {frame.left, frame.right})
        {
            const std::vector<NameRun> runs = ParseName(part);
            ASSERT_EQ(runs.size(), 1u) << "in " << InCodePage1252(part);
            EXPECT_EQ(runs[0].text, part);
            EXPECT_EQ(runs[0].emoticon, -1);
            EXPECT_TRUE(runs[0].style == NameStyle{});
            for (size_t at = 0; at < part.size(); ++at)
            {
                const NameToken token = TokenOf(part, at);
                EXPECT_TRUE(token.kind == NameToken::Kind::Text && token.length == 1)
                    << "at " << at << " of " << InCodePage1252(part);
            }
        }
}

// The codes and shortcuts of a name in order, as the client reads them.
std::vector<std::wstring> CodesAndShortcuts(const std::wstring& name)
{
    std::vector<std::wstring> found;
    for (size_t at = 0; at < name.size();)
    {
        const NameToken token = TokenOf(name, at);
        if (token.kind != NameToken::Kind::Text)
            found.push_back(name.substr(at, token.length));
        at += token.length;
    }
    return found;
}

// A frame goes between any text at all: each piece of every code and shortcut is put before the stretch and
// the rest after it, and the frame must make none of them whole, nor break any the name has. The stretch is
// a space, which no code or shortcut holds, so the name itself reads the pieces as they are.
TEST(NameFrames, MakeNoCodeOrShortcutWithTheirNeighbours)
{
    for (const std::wstring& token : AllTokens())
    {
        ASSERT_EQ(token.find(L' '), std::wstring::npos);
        for (size_t split = 1; split < token.size(); ++split)
        {
            const std::wstring before = token.substr(0, split);
            const std::wstring name = before + L' ' + token.substr(split);
            for (const NameFrame& frame : kFrames)
            {
                const NameChange framed = FrameStretch(name, before.size(), before.size() + 1, frame);
                EXPECT_EQ(CodesAndShortcuts(framed.name), CodesAndShortcuts(name))
                    << InCodePage1252(framed.name);
            }
        }
    }
}

TEST(NameFrames, StandApartFromTextThatWouldReadAcrossThem)
{
    // ":-" before the first frame's "(" would read as the picture ":-(".
    const NameChange framed = FrameStretch(L":-x", 2, 3, kFrames[0]);
    EXPECT_EQ(framed.name, L":- (\u00AF`\u00B7._.\u00B7[ x ]\u00B7._.\u00B7\u00B4\u00AF)");
    EXPECT_EQ(framed.start, 2u);
    EXPECT_EQ(framed.end, framed.name.size());
}

TEST(NameFrames, FitTheAnsiCodePageOfTheTests)
{
    // The tests run with the western code page, which has every frame's characters.
    ASSERT_EQ(::GetACP(), 1252u);
    for (const NameFrame& frame : kFrames)
    {
        EXPECT_TRUE(FitsAnsiCodePage(frame.left));
        EXPECT_TRUE(FitsAnsiCodePage(frame.right));
    }
    EXPECT_TRUE(FitsAnsiCodePage(L"Sam"));
    EXPECT_FALSE(FitsAnsiCodePage(L"S\u0100m")); // best fit would give "A"
    EXPECT_FALSE(FitsAnsiCodePage(L"\xD83D\xDE00"));
}

class Frame : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(Frame, GoesAroundTheStretch)
{
    // The frame of the table: its characters are plain ASCII, so the cases read as they are.
    const NameFrame& frame = kFrames[6];
    ASSERT_STREQ(frame.left, L"-=[");
    CheckCase(GetParam(), [&](const std::wstring& name, size_t start, size_t end) {
        return FrameStretch(name, start, end, frame);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Frame,
    ::testing::Values(
        ChangeCase{"the whole name", L"Sam", 0, 3, L"-=[ Sam ]=-", 0, 11},
        ChangeCase{"codes in the stretch stay inside the frame", L"~$4Sam", 0, 6, L"-=[ ~$4Sam ]=-", 0, 14},
        ChangeCase{"inside the name", L"Sammy", 1, 3, L"S-=[ am ]=-my", 1, 11},
        ChangeCase{"a start inside a code begins after it", L"(!FB)Sam", 2, 8, L"(!FB)-=[ Sam ]=-", 5, 16},
        ChangeCase{"an end inside a shortcut takes it whole", L"Sa:)m", 0, 3, L"-=[ Sa:) ]=-m", 0, 12},
        ChangeCase{"an end inside a surrogate pair takes it whole",
                   L"\xD83D\xDE00"
                   L"b",
                   0, 1,
                   L"-=[ \xD83D\xDE00"
                   L" ]=-b",
                   0, 10},
        ChangeCase{"an empty stretch gets no frame", L"Sam", 1, 1, L"Sam", 1, 1},
        ChangeCase{"an empty name gets no frame", L"", 0, 0, L"", 0, 0}));

} // namespace
} // namespace vestrel
