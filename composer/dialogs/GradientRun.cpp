/*
 * Keeps a run as indices into kColourCodes, limits its length and translates it to and from code
 * numbers. Callers learn from the returned bool whether a change took place.
 */
#include "dialogs/GradientRun.h"

#include "Codes.h"
#include "Decorations.h"

#include <algorithm>

namespace vestrel
{

// Cuts a longer run to its first kGradientMaxColours entries. The indices are not checked here, so
// they must already be valid for kColourCodes.
GradientRun::GradientRun(std::vector<size_t> colours) : m_colours(std::move(colours))
{
    if (m_colours.size() > kGradientMaxColours)
        m_colours.resize(kGradientMaxColours);
}

bool GradientRun::Add(size_t colour)
{
    // Refusing an index beyond the table matters because Numbers and Names look colours up without
    // a test.
    if (m_colours.size() >= kGradientMaxColours || colour >= kColourCodes.size())
        return false;
    m_colours.push_back(colour);
    return true;
}

bool GradientRun::RemoveLast()
{
    if (m_colours.empty())
        return false;
    m_colours.pop_back();
    return true;
}

void GradientRun::Reverse()
{
    std::reverse(m_colours.begin(), m_colours.end());
}

bool GradientRun::Complete() const
{
    return m_colours.size() >= kGradientMinColours;
}

std::vector<int> GradientRun::Numbers() const
{
    std::vector<int> numbers;
    for (size_t colour : m_colours)
        numbers.push_back(kColourCodes[colour].Number());
    return numbers;
}

std::wstring GradientRun::Names(const std::wstring& separator) const
{
    std::wstring names;
    for (size_t colour : m_colours)
        names += (names.empty() ? L"" : separator) + kColourCodes[colour].name;
    return names;
}

// Order and repeats are kept, and the first colour with a matching number wins. With a maximum of
// ten, twelve known numbers give the first ten, cut by the constructor.
GradientRun GradientRun::OfNumbers(const std::vector<int>& numbers)
{
    std::vector<size_t> colours;
    for (int number : numbers)
        for (size_t i = 0; i < kColourCodes.size(); ++i)
            if (kColourCodes[i].Number() == number)
            {
                colours.push_back(i);
                break;
            }
    return GradientRun(std::move(colours));
}

} // namespace vestrel
