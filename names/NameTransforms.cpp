#include "NameTransforms.h"

#include "Codes.h"
#include "NameRuns.h"

#include <cwctype>
#include <iterator>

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

} // namespace

NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    size_t letters = 0;
    NameChange change = RewriteStretch(
        name, start, end, reader, [&](const NameToken& token, const std::wstring& text, std::wstring& out) {
            if (token.kind == NameToken::Kind::ColourCode)
                return;
            if (token.kind == NameToken::Kind::Text && !std::iswspace(text[0]))
                out += CodeOfNumber(kRainbow[letters++ % std::size(kRainbow)]);
            out += text;
        });
    if (letters > 0 && ShowsBeforeAColourCode(name, reader.At()))
        change.name += CodeOfNumber(reader.Colour() >= 0 ? reader.Colour() : kNoColour);
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    NameChange change = RewriteStretch(
        name, start, end, reader, [](const NameToken& token, const std::wstring& text, std::wstring& out) {
            if (token.kind == NameToken::Kind::Text || token.kind == NameToken::Kind::Emoticon)
                out += text;
        });
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

} // namespace vestrel
