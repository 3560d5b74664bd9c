#include "ColourLetters.h"

#include "StretchRewrite.h"

#include <string_view>

namespace vestrel
{
namespace
{

// The colour put back after a stretch where no colour was in effect: the client shows such text black.
constexpr int kNoColour = 1;

bool TakesColour(const NameToken& token, wchar_t first)
{
    return token.kind == NameToken::Kind::Text && !IsSpace(first);
}

// Whether `next` written right after `code` would read as part of a longer code: "\u00B7$1" before a 2 reads
// as "\u00B7$12".
bool LengthensCode(const wchar_t* code, wchar_t next)
{
    if (next < L'0' || next > L'9')
        return false; // only a number can grow
    std::wstring joined(code);
    const size_t length = joined.size();
    joined += next;
    return TokenOf(joined, 0).length > length;
}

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

// The stretch's output as it is written: the colour its codes leave in effect, and the colour code of the
// name dropped just before what comes next, if any.
class ColourWriter
{
  public:
    ColourWriter(const std::wstring& name, int colour) : m_name(name), m_colour(colour) {}

    int Colour() const { return m_colour; }
    void Drop(int colour) { m_dropped = colour; }

    // Writes the code of `colour` before a letter starting with `next`, unless the letter would lengthen it.
    void Code(std::wstring& out, int colour, wchar_t next)
    {
        if (LengthensCode(CodeOfNumber(colour), next))
            return;
        out += CodeOfNumber(colour);
        m_colour = colour;
        m_dropped = -1;
    }

    // Writes `text`, what the name has at `at`.
    void Put(std::wstring& out, std::wstring_view text, size_t at)
    {
        KeepApart(out, at);
        out += text;
    }

    // Ends the change: the colour of the text after the stretch put back, then the rest of the name.
    void Finish(const TokenReader& reader, NameChange& change)
    {
        size_t at = reader.At();
        if (m_colour != reader.Colour())
        {
            // A code that a following digit would lengthen waits until after the digits, which then keep the
            // stretch's last colour: nothing else could stand between them.
            const wchar_t* code = CodeOfNumber(reader.Colour() >= 0 ? reader.Colour() : kNoColour);
            const size_t from = at;
            while (at < m_name.size() && LengthensCode(code, m_name[at]))
                ++at;
            if (at > from)
                Put(change.name, std::wstring_view(m_name.data() + from, at - from), from);
            if (ShowsBeforeAColourCode(m_name, at))
            {
                change.name += code;
                m_dropped = -1;
            }
        }
        KeepApart(change.name, at);
        change.name.append(m_name, at, std::wstring::npos);
    }

  private:
    // Where a colour code was dropped, what stood on either side of it now meets: where that would read as a
    // code or a shortcut ("(" and "b)" as a picture), a code goes between. The code of the colour in effect
    // changes nothing that shows; where the next character would lengthen it, the dropped code itself goes
    // back, which the name had there.
    void KeepApart(std::wstring& out, size_t at)
    {
        const int dropped = m_dropped;
        m_dropped = -1;
        if (dropped < 0 || at >= m_name.size() || !ReadsAcross(out, m_name, at))
            return;
        const int inEffect = m_colour >= 0 ? m_colour : kNoColour;
        const int between = LengthensCode(CodeOfNumber(inEffect), m_name[at]) ? dropped : inEffect;
        out += CodeOfNumber(between);
        m_colour = between;
    }

    const std::wstring& m_name;
    int m_colour;
    int m_dropped = -1;
};

} // namespace

// A letter takes a code where the colour in effect is not its own, so a code that the letter would lengthen
// (black before a 2 reads "\u00B7$12") is tried again at the next letter.
NameChange ColourLetters(const std::wstring& name, size_t start, size_t end,
                         const std::function<int(size_t letter, size_t letters)>& colourOf)
{
    TokenReader reader(name);
    reader.SkipTo(start);
    size_t letters = 0;
    for (TokenReader counter = reader; !counter.AtEnd() && counter.At() < end;)
    {
        const wchar_t first = name[counter.At()];
        if (TakesColour(counter.Next(), first))
            ++letters;
    }
    if (letters == 0)
        return Unchanged(name, start, end);

    ColourWriter writer(name, reader.Colour());
    size_t letter = 0;
    NameChange change = RewriteStretch(
        name, start, end, reader,
        [&](const NameToken& token, std::wstring_view text, std::wstring& out) {
            if (token.kind == NameToken::Kind::ColourCode)
            {
                writer.Drop(token.colour);
                return;
            }
            if (TakesColour(token, text[0]))
            {
                const int colour = colourOf(letter, letters);
                if (letter++ == 0 || colour != writer.Colour())
                    writer.Code(out, colour, text[0]);
            }
            writer.Put(out, text, reader.At() - token.length);
        },
        LongestToken() + 1); // a letter and the code before it
    writer.Finish(reader, change);
    return change;
}

} // namespace vestrel
