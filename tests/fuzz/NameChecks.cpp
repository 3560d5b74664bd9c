#include "NameChecks.h"

#include "NameRuns.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vestrel::fuzz
{
namespace
{

// Prints a name as its UTF-16 units, so that a failure shows exactly what was read.
void PrintUnits(const char* label, const std::wstring& text)
{
    std::fprintf(stderr, "%s (%zu units):", label, text.size());
    for (const wchar_t unit : text)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(unit));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void Fail(const char* what, const char* why, const std::wstring& name, size_t start, size_t end,
                       const NameChange* change = nullptr)
{
    std::fprintf(stderr, "check failed: %s: %s\nstretch [%zu, %zu)\n", what, why, start, end);
    PrintUnits("name", name);
    if (change)
    {
        std::fprintf(stderr, "changed stretch [%zu, %zu)\n", change->start, change->end);
        PrintUnits("result", change->name);
    }
    std::abort();
}

bool HighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool LowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool Visible(NameToken::Kind kind)
{
    return kind == NameToken::Kind::Text || kind == NameToken::Kind::Emoticon;
}

// A name read token by token from its start, as the client reads it: where each token starts, and the colour
// in effect there.
struct Reading
{
    std::vector<size_t> starts; // every token's start, then the name's length
    std::vector<bool> boundary; // by place: whether a token starts there (the length counts)
    std::vector<NameToken> tokens;
    std::vector<int> colours; // by token: the colour in effect where it stands
};

Reading Read(const std::wstring& name, const char* what, size_t start, size_t end)
{
    Reading reading;
    reading.boundary.assign(name.size() + 1, false);
    int colour = -1;
    size_t at = 0;
    while (at < name.size())
    {
        const NameToken token = TokenOf(name, at);
        if (token.length == 0 || token.length > name.size() - at)
            Fail(what, "a token is empty or runs past the name's end", name, start, end);
        if (token.kind == NameToken::Kind::Text &&
            (token.length > 2 ||
             (token.length == 2 && !(HighSurrogate(name[at]) && LowSurrogate(name[at + 1])))))
            Fail(what, "a text token is more than one character", name, start, end);
        if (token.kind == NameToken::Kind::ColourCode && !ColourCodeOfNumber(token.colour))
            Fail(what, "a colour code carries a number no colour has", name, start, end);
        reading.starts.push_back(at);
        reading.boundary[at] = true;
        reading.tokens.push_back(token);
        reading.colours.push_back(colour);
        if (token.kind == NameToken::Kind::ColourCode)
            colour = token.colour;
        at += token.length;
    }
    reading.starts.push_back(name.size());
    reading.boundary[name.size()] = true;
    // A pair is one character: no token starts between its halves.
    for (size_t i = 0; i + 1 < name.size(); ++i)
        if (HighSurrogate(name[i]) && LowSurrogate(name[i + 1]) && reading.boundary[i + 1])
            Fail(what, "a token starts inside a surrogate pair", name, start, end);
    return reading;
}

// The surrogates of a text: the pairs and the lone halves, counted.
struct Surrogates
{
    size_t pairs = 0;
    size_t lone = 0;
    bool operator==(const Surrogates& other) const { return pairs == other.pairs && lone == other.lone; }
};

Surrogates CountSurrogates(const std::wstring& text)
{
    Surrogates count;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (HighSurrogate(text[i]) && i + 1 < text.size() && LowSurrogate(text[i + 1]))
        {
            ++count.pairs;
            ++i;
        }
        else if (HighSurrogate(text[i]) || LowSurrogate(text[i]))
            ++count.lone;
    }
    return count;
}

std::wstring WithoutCodes(const std::wstring& name)
{
    return RemoveCodes(name, 0, name.size()).name;
}

// The texts of a name's letters and pictures, in order, as the client shows them.
std::wstring Shown(const std::wstring& name)
{
    return PlainName(ParseName(name));
}

// Whether two names are the same without their codes: the same text once the codes are removed. Where
// removing them keeps a code that holds two letters apart (RemoveCodes), either name may keep another one, so
// then the letters and pictures left are what must be the same.
bool SameWithoutCodes(const std::wstring& a, const std::wstring& b)
{
    const std::wstring plainA = WithoutCodes(a);
    const std::wstring plainB = WithoutCodes(b);
    const bool keptCodes = Shown(plainA) != plainA || Shown(plainB) != plainB;
    return keptCodes ? Shown(plainA) == Shown(plainB) && Shown(a) == Shown(plainA) : plainA == plainB;
}

// The index of the first token that starts at or after `place` (the count of tokens when none does).
size_t TokenAtOrAfter(const Reading& reading, size_t place)
{
    size_t i = 0;
    while (i + 1 < reading.starts.size() && reading.starts[i] < place)
        ++i;
    return i;
}

// The texts of the tokens of one kind, in order.
std::vector<std::wstring> Tokens(const std::wstring& name, const Reading& reading, NameToken::Kind kind)
{
    std::vector<std::wstring> texts;
    for (size_t i = 0; i < reading.tokens.size(); ++i)
        if (reading.tokens[i].kind == kind)
            texts.push_back(name.substr(reading.starts[i], reading.tokens[i].length));
    return texts;
}

bool IsDigit(wchar_t unit)
{
    return unit >= L'0' && unit <= L'9';
}

} // namespace

void CheckParser(const std::wstring& name, size_t upTo)
{
    const char* what = "parser";
    const Reading reading = Read(name, what, upTo, upTo);
    std::wstring shown; // the texts of the letters and the pictures' shortcuts, in order
    for (size_t i = 0; i < reading.tokens.size(); ++i)
        if (Visible(reading.tokens[i].kind))
            shown.append(name, reading.starts[i], reading.tokens[i].length);
    if (PlainName(ParseName(name)) != shown)
        Fail(what, "the plain name is not the texts of the name's letters and pictures", name, upTo, upTo);

    std::vector<NameRun> head;
    const size_t stopped = ParseNameHead(name, upTo, head);
    if (stopped > name.size() || !reading.boundary[stopped] || stopped < std::min(upTo, name.size()))
        Fail(what, "reading a head stopped where nothing starts, or short of where it was asked to read",
             name, upTo, upTo);
    // What the head read is what the whole name reads up to there.
    if (PlainName(head) != PlainName(ParseName(name.substr(0, stopped))))
        Fail(what, "a head reads otherwise than the name up to where it stopped", name, upTo, upTo);

    // The emoticons from there, one after another, are the pictures the tokens after it hold.
    size_t token = TokenAtOrAfter(reading, stopped);
    size_t at = stopped;
    for (;;)
    {
        const int emoticon = NextEmoticon(name, at);
        while (token < reading.tokens.size() && reading.tokens[token].kind != NameToken::Kind::Emoticon)
            ++token;
        if (emoticon < 0)
        {
            if (token != reading.tokens.size() || at != name.size())
                Fail(what, "the emoticons ran out before the name's pictures did", name, upTo, upTo);
            break;
        }
        if (token == reading.tokens.size() || at != reading.starts[token] + reading.tokens[token].length ||
            EmoticonShortcut(emoticon) != name.substr(reading.starts[token], reading.tokens[token].length))
            Fail(what, "the next emoticon is not the name's next picture", name, upTo, upTo);
        ++token;
    }
}

void CheckChange(const char* what, ChangeKind kind, const std::wstring& name, size_t start, size_t end,
                 const NameChange& change)
{
    const std::wstring& result = change.name;
    for (const wchar_t unit : result)
        if (static_cast<unsigned long>(unit) > 0xFFFF)
            Fail(what, "the result holds a unit past 0xFFFF", name, start, end, &change);
    if (change.start > change.end || change.end > result.size())
        Fail(what, "the changed stretch does not lie inside the result", name, start, end, &change);
    if (start == end && result != name)
        Fail(what, "an empty stretch changed the name", name, start, end, &change);

    const Reading before = Read(name, what, start, end);
    const Reading after = Read(result, what, start, end);
    if (!after.boundary[change.start] || !after.boundary[change.end])
        Fail(what, "the changed stretch starts or ends inside a token of the result", name, start, end,
             &change);

    // Before the changed stretch: the name, token for token.
    if (change.start > name.size() || result.compare(0, change.start, name, 0, change.start) != 0 ||
        !before.boundary[change.start])
        Fail(what, "the result differs from the name before the changed stretch", name, start, end, &change);
    for (size_t at = 0; at < change.start; ++at)
        if (before.boundary[at] != after.boundary[at])
            Fail(what, "a token before the changed stretch reads otherwise in the result", name, start, end,
                 &change);

    // After it: the name's tokens from the end of the stretch, but for the colour code that brings the colour
    // back. A colour code cannot stand right before a digit that would make it another, longer code
    // ("\u00B7$1" and "2" read as "\u00B7$12"): such digits may come before that code and keep the stretch's
    // last colour.
    size_t rest = TokenAtOrAfter(before, std::max(change.start, std::min(end, name.size())));
    size_t i = TokenAtOrAfter(after, change.end);
    size_t added = 0;
    bool broughtBack = false;
    for (; i < after.tokens.size(); ++i)
    {
        const NameToken& token = after.tokens[i];
        const std::wstring text = result.substr(after.starts[i], token.length);
        if (rest < before.tokens.size() && before.tokens[rest].kind == token.kind &&
            text == name.substr(before.starts[rest], before.tokens[rest].length))
        {
            const int was = before.colours[rest];
            const int now = after.colours[i];
            const bool sameColour = was == now || (was < 0 && now == 1); // black stands for "no colour"
            const bool digitBeforeTheCode = kind == ChangeKind::Colour && !broughtBack &&
                                            token.kind == NameToken::Kind::Text && IsDigit(text[0]);
            if (kind != ChangeKind::Removal && Visible(token.kind) && !sameColour && !digitBeforeTheCode)
                Fail(what, "a letter or picture after the stretch changed its colour", name, start, end,
                     &change);
            ++rest;
            continue;
        }
        if (kind == ChangeKind::Colour && token.kind == NameToken::Kind::ColourCode && ++added == 1)
        {
            broughtBack = true;
            continue;
        }
        Fail(what, "the result after the changed stretch is not the name's rest", name, start, end, &change);
    }
    if (rest != before.tokens.size())
        Fail(what, "the result after the changed stretch is not the name's rest", name, start, end, &change);

    // No shortcut is made or lost, and a change that is not about codes makes or loses none.
    if (Tokens(result, after, NameToken::Kind::Emoticon) != Tokens(name, before, NameToken::Kind::Emoticon))
        Fail(what, "the result's pictures are not the name's", name, start, end, &change);
    if (kind == ChangeKind::Other && (Tokens(result, after, NameToken::Kind::StyleCode) !=
                                          Tokens(name, before, NameToken::Kind::StyleCode) ||
                                      Tokens(result, after, NameToken::Kind::ColourCode) !=
                                          Tokens(name, before, NameToken::Kind::ColourCode)))
        Fail(what, "the result's codes are not the name's", name, start, end, &change);

    if (!(CountSurrogates(result) == CountSurrogates(name)))
        Fail(what, "surrogate pairs or lone surrogates were made or lost", name, start, end, &change);

    if (kind == ChangeKind::Colour && !SameWithoutCodes(result, name))
        Fail(what, "the name without codes changed", name, start, end, &change);
    if (kind == ChangeKind::Removal)
    {
        if (RemoveCodes(result, change.start, change.end).name != result)
            Fail(what, "removing the codes again changed the stretch", name, start, end, &change);
        if (!SameWithoutCodes(result, name))
            Fail(what, "removing the codes of a stretch, then of all, differs from removing all", name, start,
                 end, &change);
    }
}

void CheckRemovalIsIdempotent(const std::wstring& name)
{
    const std::wstring once = WithoutCodes(name);
    if (WithoutCodes(once) != once)
        Fail("remove codes", "removing the codes twice differs from removing them once", name, 0,
             name.size());
}

} // namespace vestrel::fuzz
