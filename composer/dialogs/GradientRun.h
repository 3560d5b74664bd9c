// The run of colours the gradient dialog builds: what may be added, taken off and turned round.
#pragma once

#include <string>
#include <vector>

namespace vestrel
{

// A run of 2 to 10 of the palette's colours, a colour given by its index in kColourCodes; a colour may
// repeat. It starts as given (empty the first time).
class GradientRun
{
  public:
    explicit GradientRun(std::vector<size_t> colours = {});

    // Adds a colour at the end; false when the run is full.
    bool Add(size_t colour);
    // Takes the last colour off; false when the run is empty.
    bool RemoveLast();
    void Reverse();

    // Whether the run may be applied: it holds at least two colours.
    bool Complete() const;
    const std::vector<size_t>& Colours() const { return m_colours; }
    // The numbers the colours' codes carry, as ColourGradient takes them.
    std::vector<int> Numbers() const;
    // The run read as a list, "Red, Orange, Yellow", the names joined by separator.
    std::wstring Names(const std::wstring& separator) const;

    // The run of the code numbers numbers, as Numbers gave them (a number no colour has is left out).
    static GradientRun OfNumbers(const std::vector<int>& numbers);

  private:
    std::vector<size_t> m_colours;
};

} // namespace vestrel
