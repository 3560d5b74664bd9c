// Tables of changes to a stretch of a name: a name, a stretch, the name it becomes and where the changed
// stretch lies in it. Shared by the tests of the name field's changes.
#pragma once

#include "NameTransforms.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vestrel
{

// Surrogate pairs are written as their two UTF-16 units ("\xD83D\xDE00"), so that a table means the same
// where wchar_t is wider than 16 bits.

// A middle dot stands for the colour codes' mark in the tables, written as '~'.
inline std::wstring Dotted(const wchar_t* text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        if (c == L'~')
            c = L'\u00B7';
    return out;
}

struct ChangeCase
{
    const char* what;
    const wchar_t* name;
    size_t start;
    size_t end;
    const wchar_t* expected;
    size_t changedStart;
    size_t changedEnd;
};

inline void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.what;
}

// The case's name through `change`: the name it gives, and where it says the changed stretch lies (inside the
// result, in order).
template <class Change> NameChange CheckCase(const ChangeCase& c, Change&& change)
{
    const NameChange changed = change(Dotted(c.name), c.start, c.end);
    EXPECT_EQ(changed.name, Dotted(c.expected));
    EXPECT_EQ(changed.start, c.changedStart);
    EXPECT_EQ(changed.end, c.changedEnd);
    EXPECT_LE(changed.start, changed.end);
    EXPECT_LE(changed.end, changed.name.size());
    return changed;
}

// The changes that take a name and a stretch alone.
using Change = NameChange (*)(const std::wstring& name, size_t start, size_t end);

// A table of cases for one change.
class StretchChanges : public ::testing::TestWithParam<ChangeCase>
{
  protected:
    NameChange Check(Change change) const { return CheckCase(GetParam(), change); }
};

// A colour change adds and drops colour codes only: the name without its codes is what it was.
inline void ExpectSameText(const std::wstring& before, const std::wstring& after)
{
    EXPECT_EQ(RemoveCodes(after, 0, after.size()).name, RemoveCodes(before, 0, before.size()).name);
}

} // namespace vestrel
