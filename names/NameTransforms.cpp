#include "NameTransforms.h"

#include "Codes.h"
#include "NameRuns.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace vestrel
{
namespace
{

// The rainbow's colours by their numbers, in the order the letters take them.
constexpr int kRainbow[] = {4, 7, 8, 9, 11, 12, 6};
// The colour put back after a stretch where no colour was in effect: the client shows such text black.
constexpr int kNoColour = 1;

const wchar_t* CodeOfNumber(int number)
{
    const ColourCode* colour = ColourCodeOfNumber(number);
    return colour ? colour->code : L"";
}

// A name read token by token, the colour in effect kept as it goes.
class TokenReader
{
  public:
    explicit TokenReader(const std::wstring& name) : m_name(name) {}

    bool AtEnd() const { return m_at >= m_name.size(); }
    size_t At() const { return m_at; }
    int Colour() const { return m_colour; }
    // The token at the place read to, and the place moved past it.
    NameToken Next()
    {
        const NameToken token = TokenOf(m_name, m_at);
        if (token.kind == NameToken::Kind::ColourCode)
            m_colour = token.colour;
        m_at += token.length;
        return token;
    }
    // Reads up to the first token that starts at or after `place`.
    void SkipTo(size_t place)
    {
        while (!AtEnd() && m_at < place)
            Next();
    }

  private:
    const std::wstring& m_name;
    size_t m_at = 0;
    int m_colour = -1;
};

// Whether something that shows (a letter or a picture) follows `at` before a colour code does: only then does
// the colour in effect there matter.
bool ShowsBeforeAColourCode(const std::wstring& name, size_t at)
{
    while (at < name.size())
    {
        const NameToken token = TokenOf(name, at);
        if (token.kind == NameToken::Kind::ColourCode)
            return false;
        if (token.kind != NameToken::Kind::StyleCode)
            return true;
        at += token.length;
    }
    return false;
}

// The name with its stretch [start, end) written anew token by token: write(token, text, out) appends what
// each token of the stretch becomes; the rest stays for the caller, the reader at its start.
template <class Write>
NameChange RewriteStretch(const std::wstring& name, size_t start, size_t end, TokenReader& reader,
                          Write&& write)
{
    reader.SkipTo(start);
    NameChange change;
    change.name = name.substr(0, reader.At());
    change.start = change.name.size();
    while (!reader.AtEnd() && reader.At() < end)
    {
        const size_t at = reader.At();
        const NameToken token = reader.Next();
        write(token, name.substr(at, token.length), change.name);
    }
    change.end = change.name.size();
    return change;
}

// The colour in effect where a stretch that starts at `place` begins (-1: none).
int ColourAt(const std::wstring& name, size_t place)
{
    TokenReader reader(name);
    reader.SkipTo(place);
    return reader.Colour();
}

// A code the rewriting of a stretch leaves out: where it stood in the name, and the place in the result where
// the text on either side of it now meets.
struct LeftOut
{
    size_t from;
    size_t meeting;
};

// The codes left out where the text on either side now reads as one token (a code or a shortcut): of those
// left out at one place, the first.
std::vector<size_t> JoiningTokens(const std::wstring& text, const std::vector<LeftOut>& leftOut)
{
    std::vector<size_t> joining;
    size_t at = 0;
    for (const LeftOut& code : leftOut)
    {
        while (at < code.meeting)
            at += TokenOf(text, at).length;
        if (at != code.meeting)
        {
            joining.push_back(code.from);
            at = code.meeting; // read on from there, as the result will once that code stands there
        }
    }
    return joining;
}

// A stretch rewritten by make(keep, leftOut), which leaves codes out of it (keep(at) says whether the code at
// `at` of the name must stay; each one left out goes into leftOut). A code stays when the text on either side
// of it would otherwise read as one code or shortcut ("\u00B7$", "(!FB)", "4" would read "\u00B7$4", and ":",
// "(!FB)", ")" a smile): the letters around it stay letters, and removing the codes again changes nothing.
// Each round keeps one code at every place that needs one, so a name needs few rounds.
template <class Make> NameChange KeepingNeighboursApart(Make&& make)
{
    std::vector<size_t> kept; // in order
    for (;;)
    {
        std::vector<LeftOut> leftOut;
        const auto keep = [&](size_t at) { return std::binary_search(kept.begin(), kept.end(), at); };
        NameChange change = make(keep, leftOut);
        const std::vector<size_t> joining = JoiningTokens(change.name, leftOut);
        if (joining.empty())
            return change;
        kept.insert(kept.end(), joining.begin(), joining.end());
        std::sort(kept.begin(), kept.end());
    }
}

// The rest of a name from `at` after the code of `colour`. A colour code followed by a digit can read as
// another, longer one ("\u00B7$1" and "2" read as "\u00B7$12"): such digits go before the code, in the colour
// before them, since nothing can stand between them and the code without showing or changing a style.
void AppendAfterColour(const std::wstring& name, size_t at, int colour, std::wstring& out)
{
    const std::wstring code = CodeOfNumber(colour);
    while (at < name.size() && TokenOf(code + name[at], 0).length > code.size())
    {
        const size_t length = TokenOf(name, at).length;
        out.append(name, at, length);
        at += length;
    }
    if (ShowsBeforeAColourCode(name, at))
        out += code;
    out.append(name, at, std::wstring::npos);
}

} // namespace

NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end)
{
    return KeepingNeighboursApart([&](const auto& keep, std::vector<LeftOut>& leftOut) {
        TokenReader reader(name);
        size_t letters = 0;
        bool setsColour = false; // whether the new stretch sets a colour, by a letter's code or a code kept
        int endsIn = -1;         // the colour it sets last
        NameChange change =
            RewriteStretch(name, start, end, reader,
                           [&](const NameToken& token, const std::wstring& text, std::wstring& out) {
                               const size_t at = reader.At() - token.length;
                               if (token.kind == NameToken::Kind::ColourCode && !keep(at))
                               {
                                   leftOut.push_back(LeftOut{at, out.size()});
                                   return;
                               }
                               if (token.kind == NameToken::Kind::ColourCode)
                               {
                                   setsColour = true;
                                   endsIn = token.colour;
                               }
                               if (token.kind == NameToken::Kind::Text && !IsSpace(text[0]))
                               {
                                   setsColour = true;
                                   endsIn = kRainbow[letters++ % std::size(kRainbow)];
                                   out += CodeOfNumber(endsIn);
                               }
                               out += text;
                           });
        // After letters the colour comes back; where only the stretch's colour codes went, it comes back if
        // it is not the one in effect before the stretch.
        const int after = reader.Colour() >= 0 ? reader.Colour() : kNoColour;
        const bool differs = setsColour ? endsIn != after : ColourAt(name, change.start) != reader.Colour();
        if ((letters > 0 || differs) && ShowsBeforeAColourCode(name, reader.At()))
            AppendAfterColour(name, reader.At(), after, change.name);
        else
            change.name.append(name, reader.At(), std::wstring::npos);
        return change;
    });
}

NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    return KeepingNeighboursApart([&](const auto& keep, std::vector<LeftOut>& leftOut) {
        TokenReader reader(name);
        NameChange change =
            RewriteStretch(name, start, end, reader,
                           [&](const NameToken& token, const std::wstring& text, std::wstring& out) {
                               const size_t at = reader.At() - token.length;
                               if (token.kind == NameToken::Kind::Text ||
                                   token.kind == NameToken::Kind::Emoticon || keep(at))
                                   out += text;
                               else
                                   leftOut.push_back(LeftOut{at, out.size()});
                           });
        change.name.append(name, reader.At(), std::wstring::npos);
        return change;
    });
}

} // namespace vestrel
