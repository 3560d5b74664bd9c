#include "Decorations.h"

#include "CaseMapping.h"
#include "StretchRewrite.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vestrel
{
namespace
{

// Whether `mapped` can stand for the text token `text`: as long, and a surrogate pair where the token is one
// and nowhere else, so that the tokens of the name stay where they were.
bool StandsFor(std::wstring_view mapped, std::wstring_view text)
{
    if (mapped.size() != text.size())
        return false;
    if (text.size() == 2)
        return IsHighSurrogate(mapped[0]) && IsLowSurrogate(mapped[1]);
    return !IsHighSurrogate(mapped[0]) && !IsLowSurrogate(mapped[0]);
}

// The text of a stretch's text tokens, one after the other.
std::wstring LettersOf(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    reader.SkipTo(start);
    std::wstring letters;
    letters.reserve(end > reader.At() ? end - reader.At() : 0);
    while (!reader.AtEnd() && reader.At() < end)
    {
        const size_t at = reader.At();
        if (reader.Next().kind == NameToken::Kind::Text)
            letters.append(name, at, reader.At() - at);
    }
    return letters;
}

// The text tokens of a stretch in one case, token by token in order. The system maps the text of them all in
// one call; where that changes the text's length, each token is mapped on its own instead.
class MappedLetters
{
  public:
    MappedLetters(const std::wstring& letters, bool upper)
        : m_upper(upper), m_mapped(MapCase(letters, upper)), m_whole(m_mapped.size() == letters.size())
    {
    }

    // The next text token of the stretch as mapped, or as it is where the mapping cannot stand for it.
    std::wstring_view Next(std::wstring_view text)
    {
        std::wstring_view mapped;
        if (m_whole)
            mapped = std::wstring_view(m_mapped.data() + m_at, text.size());
        else
        {
            m_single = MapCase(std::wstring(text), m_upper);
            mapped = m_single;
        }
        m_at += text.size();
        return StandsFor(mapped, text) ? mapped : text;
    }

  private:
    bool m_upper;
    std::wstring m_mapped;
    bool m_whole;
    size_t m_at = 0;
    std::wstring m_single; // the last token mapped on its own
};

// Where letters in their new case would make a code or a shortcut with their neighbours ("(h)" in upper case
// reads as the picture "(H)", "(!Fb)" as the bold code), the letters there keep the case they had, so that
// the name reads token by token as before. The change has the name's length, token for token.
void KeepTokens(const std::wstring& name, NameChange& change)
{
    std::wstring& changed = change.name;
    const size_t reach = LongestToken() - 1;
    TokenReader reader(name);
    reader.SkipTo(change.start > reach ? change.start - reach : 0);
    // The starts of the last tokens found as they were, as many as could reach the place read: a ring.
    std::array<size_t, 8> recent{};
    size_t found = 0;
    size_t at = reader.At();
    while (at < change.end)
    {
        // A place where neither text can begin a code or a shortcut reads as one character in both.
        const bool plain =
            !CanStartToken(name[at]) && !CanStartToken(changed[at]) && !IsHighSurrogate(name[at]);
        const NameToken was = plain ? NameToken{NameToken::Kind::Text, 1, -1} : TokenOf(name, at);
        const NameToken now = plain ? was : TokenOf(changed, at);
        if (now.kind == was.kind && now.length == was.length)
        {
            recent[found++ % recent.size()] = at;
            at += was.length;
            continue;
        }
        // A token misread here holds a changed letter: putting back what it covers can only make the tokens
        // before it read as they did, so reading goes on from the earliest that could reach here.
        const size_t span = std::max(now.length, was.length);
        changed.replace(at, span, name, at, span);
        for (size_t back = std::min(found, reach); back > 0; --back)
        {
            const size_t earlier = recent[(found - back) % recent.size()];
            if (earlier + reach >= at)
            {
                at = earlier;
                found -= back;
                break;
            }
        }
    }
}

// The stretch with each text token as pick(text) gives it; codes and shortcuts stay as written.
template <class Pick>
NameChange ChangeLetters(const std::wstring& name, size_t start, size_t end, Pick&& pick)
{
    TokenReader reader(name);
    NameChange change = RewriteStretch(
        name, start, end, reader, [&](const NameToken& token, std::wstring_view text, std::wstring& out) {
            out += token.kind == NameToken::Kind::Text ? pick(text) : text;
        });
    change.name.append(name, reader.At(), std::wstring::npos);
    KeepTokens(name, change);
    return change;
}

NameChange InOneCase(const std::wstring& name, size_t start, size_t end, bool upper)
{
    MappedLetters mapped(LettersOf(name, start, end), upper);
    return ChangeLetters(name, start, end, [&](std::wstring_view text) { return mapped.Next(text); });
}

} // namespace

NameChange UpperCaseLetters(const std::wstring& name, size_t start, size_t end)
{
    return InOneCase(name, start, end, true);
}

NameChange LowerCaseLetters(const std::wstring& name, size_t start, size_t end)
{
    return InOneCase(name, start, end, false);
}

// A letter is a character whose upper and lower case differ: the same test on every system.
NameChange AlternatingLetters(const std::wstring& name, size_t start, size_t end)
{
    const std::wstring letters = LettersOf(name, start, end);
    MappedLetters upper(letters, true);
    MappedLetters lower(letters, false);
    size_t count = 0;
    return ChangeLetters(name, start, end, [&](std::wstring_view text) {
        const std::wstring_view up = upper.Next(text);
        const std::wstring_view low = lower.Next(text);
        if (up == low)
            return text;
        return count++ % 2 == 0 ? low : up;
    });
}

// The space between two neighbours goes straight after the first, before any codes between them, so that it
// takes none of the styles or colours that start at the second.
NameChange SpacedLetters(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    bool any = false;        // a character or a shortcut of the stretch is written
    bool afterSpace = false; // the last of them is a space
    size_t afterLast = 0;    // where in the result the last of them ends
    NameChange change = RewriteStretch(
        name, start, end, reader,
        [&](const NameToken& token, std::wstring_view text, std::wstring& out) {
            if (token.kind == NameToken::Kind::StyleCode || token.kind == NameToken::Kind::ColourCode)
            {
                out += text;
                return;
            }
            const bool space = token.kind == NameToken::Kind::Text && IsSpace(text[0]);
            if (any && !afterSpace && !space)
                out.insert(afterLast, 1, L' ');
            out += text;
            any = true;
            afterSpace = space;
            afterLast = out.size();
        },
        2);
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

} // namespace vestrel
