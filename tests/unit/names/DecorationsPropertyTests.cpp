// Every change of a stretch over many names made of the pieces that trip a parser: pieces of codes and
// shortcuts, digits after colour codes, letters whose case makes a shortcut, surrogate pairs whole and alone.
// Whatever the name and the stretch, each change keeps the name's codes and shortcuts as they read.
#include "Decorations.h"

#include "NameRuns.h"
#include "NameTransforms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace vestrel
{
namespace
{

const wchar_t* const kPieces[] = {
    L"a",
    L"S",
    L"h",
    L"H",
    L"y",
    L"Y",
    L"\u00E9",
    L"\u00C9",
    L"0",
    L"1",
    L"2",
    L"3",
    L"9",
    L"(",
    L")",
    L":",
    L"-",
    L"!",
    L"F",
    L"B",
    L"$",
    L"\u00B7",
    L" ",
    L"(!FB)",
    L"(!FI)",
    L"(!F",
    L"B)",
    L"\u00B7$",
    L"\u00B7$1",
    L"\u00B7$4",
    L"\u00B7$12",
    L":)",
    L"(H)",
    L"(b",
    L"ah)",
    L"(brb)",
    L"\xD83D\xDE00",
    L"\xD800",
    L"\xDC00",
    L"8-",
    L"|",
};

// A small generator of its own, so that every run of the test tries the same names.
class Names
{
  public:
    uint32_t Next(uint32_t below)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % below;
    }
    std::wstring Name()
    {
        std::wstring name;
        for (uint32_t pieces = Next(12); pieces > 0; --pieces)
            name += kPieces[Next(static_cast<uint32_t>(std::size(kPieces)))];
        return name;
    }

  private:
    uint32_t m_state = 27;
};

struct Token
{
    NameToken::Kind kind;
    std::wstring text;
    bool operator==(const Token& other) const { return kind == other.kind && text == other.text; }
};

// The tokens of a name as the client reads them, those of the kinds asked for.
template <class Keep> std::vector<Token> TokensOf(const std::wstring& name, Keep&& keep)
{
    std::vector<Token> tokens;
    for (size_t at = 0; at < name.size();)
    {
        const NameToken token = TokenOf(name, at);
        if (keep(token.kind))
            tokens.push_back(Token{token.kind, name.substr(at, token.length)});
        at += token.length;
    }
    return tokens;
}

bool NotAColourCode(NameToken::Kind kind)
{
    return kind != NameToken::Kind::ColourCode;
}

bool ACodeOrAShortcut(NameToken::Kind kind)
{
    return kind != NameToken::Kind::Text;
}

void ExpectAStretchOf(const std::wstring& name, const NameChange& change)
{
    EXPECT_LE(change.start, change.end);
    EXPECT_LE(change.end, change.name.size());
    EXPECT_EQ(change.name.compare(0, change.start, name, 0, change.start), 0) << "the text before changed";
}

TEST(Decorations, KeepTheCodesAndShortcutsOfAnyName)
{
    Names names;
    for (int round = 0; round < 3000; ++round)
    {
        const std::wstring name = names.Name();
        const size_t start = names.Next(static_cast<uint32_t>(name.size() + 1));
        const size_t end = start + names.Next(static_cast<uint32_t>(name.size() - start + 1));
        SCOPED_TRACE("round " + std::to_string(round));

        // Colours come and go; every other token stays, in order.
        std::vector<NameChange> coloured = {RainbowLetters(name, start, end),
                                            ColourGradient(name, start, end, {1, 1}),
                                            ColourGradient(name, start, end, {2, 1, 4})};
        for (const GradientPreset& preset : kGradientPresets)
            coloured.push_back(ColourGradient(name, start, end, ColoursOf(preset)));
        for (const NameChange& change : coloured)
        {
            ExpectAStretchOf(name, change);
            EXPECT_TRUE(TokensOf(change.name, NotAColourCode) == TokensOf(name, NotAColourCode));
        }

        // Letters change case in place; codes and shortcuts stay where they are.
        for (const NameChange& change :
             {UpperCaseLetters(name, start, end), LowerCaseLetters(name, start, end),
              AlternatingLetters(name, start, end)})
        {
            ExpectAStretchOf(name, change);
            EXPECT_EQ(change.name.size(), name.size());
            EXPECT_TRUE(TokensOf(change.name, ACodeOrAShortcut) == TokensOf(name, ACodeOrAShortcut));
        }

        // Spaces and frames add text only.
        std::vector<NameChange> added = {SpacedLetters(name, start, end)};
        for (const NameFrame& frame : kFrames)
            added.push_back(FrameStretch(name, start, end, frame));
        for (const NameChange& change : added)
        {
            ExpectAStretchOf(name, change);
            EXPECT_TRUE(TokensOf(change.name, ACodeOrAShortcut) == TokensOf(name, ACodeOrAShortcut));
        }

        if (start == end)
        {
            for (const NameChange& change : {coloured[0], coloured[1], added[0], added[1]})
                EXPECT_EQ(change.name, name);
        }
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace vestrel
