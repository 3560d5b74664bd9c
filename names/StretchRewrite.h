// The pieces every change to a stretch of a name is built from: the name read token by token with the colour
// in effect, and the stretch written anew token by token. Inside names/ only; the changes themselves are
// declared in NameTransforms.h and Decorations.h.
#pragma once

#include "NameRuns.h"
#include "NameTransforms.h"

#include <string>
#include <string_view>

namespace vestrel
{

// The code of a colour number; empty for a number no code carries.
const wchar_t* CodeOfNumber(int number);

// The length of the longest code or shortcut: a token that reads across a place starts at most this many
// characters less one before it.
size_t LongestToken();

// Whether a code or a shortcut would read across the end of `out` once `next` from `at` follows it: "(" and
// "b)" read as a picture.
bool ReadsAcross(const std::wstring& out, const std::wstring& next, size_t at);

// The two halves of a surrogate pair, as UTF-16 has them.
inline bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether a character can begin a code or a shortcut; no letter can.
bool CanStartToken(wchar_t c);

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
        // Most of a name is letters, which begin nothing: each reads as one character of text.
        const wchar_t c = m_name[m_at];
        const bool plain = !CanStartToken(c) && !IsHighSurrogate(c);
        const NameToken token = plain ? NameToken{NameToken::Kind::Text, 1, -1} : TokenOf(m_name, m_at);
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

// The name with its stretch [start, end) written anew token by token: write(token, text, out) appends what
// each token of the stretch becomes; the rest stays for the caller, the reader at its end. A stretch that
// starts inside a code or a shortcut begins after it; one that ends inside takes it whole. `growth` is how
// many characters the result may take for each of the name's, so that it is made once.
template <class Write>
NameChange RewriteStretch(const std::wstring& name, size_t start, size_t end, TokenReader& reader,
                          Write&& write, size_t growth = 1)
{
    reader.SkipTo(start);
    NameChange change;
    change.name.reserve(name.size() * growth + 16);
    change.name.assign(name, 0, reader.At());
    change.start = change.name.size();
    while (!reader.AtEnd() && reader.At() < end)
    {
        const size_t at = reader.At();
        const NameToken token = reader.Next();
        write(token, std::wstring_view(name.data() + at, token.length), change.name);
    }
    change.end = change.name.size();
    return change;
}

// The name unchanged, with the stretch [start, end) as RewriteStretch would take it.
NameChange Unchanged(const std::wstring& name, size_t start, size_t end);

} // namespace vestrel
