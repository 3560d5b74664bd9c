// The fuzz target of the name library: any text and any stretch, through the parser and every change the name
// field's menu makes to a stretch, each result checked by NameChecks.
//
// An input is read as:
// - two bytes each (little-endian) for the stretch's start and end: a value below 0x8000 is taken modulo the
//   name's length plus one, so that most stretches lie inside the name; a value with the top bit set is taken
//   as it is, less that bit, so that stretches past the end come too;
// - one byte for the frame, a place in the frames' table;
// - one byte for the gradient: with its top bit set, a preset (a place in the presets' table); else the
// length
//   of a run of colours (2 to 10), then one byte for each colour of the run, a place in the palette's table;
// - the rest, two bytes a unit (little-endian), the name's UTF-16 units, as Windows holds them (an odd byte
//   at the end is left out). On a machine whose wchar_t is wider, each unit is still at most 0xFFFF.
//
// Each input goes through the parser, Rainbow letters, Remove codes, the gradient, the frame and the four
// letter styles: over many inputs, every gradient and every frame.
#include "NameChecks.h"

#include "Codes.h"
#include "Decorations.h"
#include "NameRuns.h"
#include "NameTransforms.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace vestrel;
using namespace vestrel::fuzz;

// The input's bytes, read from the front.
class Bytes
{
  public:
    Bytes(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint16_t Unit()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    size_t Left() const { return m_size - m_at; }

  private:
    const std::uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

size_t Place(std::uint16_t raw, size_t length)
{
    return (raw & 0x8000) ? static_cast<size_t>(raw & 0x7FFF) : raw % (length + 1);
}

// A change of a stretch, as the menu offers it.
struct Change
{
    const char* name;
    ChangeKind kind;
    std::function<NameChange(const std::wstring& name, size_t start, size_t end)> apply;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    const std::uint16_t rawStart = bytes.Unit();
    const std::uint16_t rawEnd = bytes.Unit();
    const NameFrame& frame = kFrames[bytes.Byte() % kFrameCount];
    const std::uint8_t gradient = bytes.Byte();
    std::vector<int> run;
    if (gradient & 0x80)
        run = ColoursOf(kGradientPresets[(gradient & 0x7F) % kGradientPresetCount]);
    else
    {
        run.resize(kGradientMinColours + gradient % (kGradientMaxColours - kGradientMinColours + 1));
        for (int& colour : run)
            colour = kColourCodes[bytes.Byte() % kColourCount].Number();
    }
    std::wstring name;
    while (bytes.Left() >= 2)
        name += static_cast<wchar_t>(bytes.Unit());

    const size_t start = Place(rawStart, name.size());
    const size_t end = Place(rawEnd, name.size());

    const Change changes[] = {
        {"rainbow letters", ChangeKind::Colour, RainbowLetters},
        {"remove codes", ChangeKind::Removal, RemoveCodes},
        {"colour gradient", ChangeKind::Colour,
         [&](const std::wstring& n, size_t s, size_t e) { return ColourGradient(n, s, e, run); }},
        {"frame", ChangeKind::Other,
         [&](const std::wstring& n, size_t s, size_t e) { return FrameStretch(n, s, e, frame); }},
        {"upper case", ChangeKind::Other, UpperCaseLetters},
        {"lower case", ChangeKind::Other, LowerCaseLetters},
        {"alternating letters", ChangeKind::Other, AlternatingLetters},
        {"spaced letters", ChangeKind::Other, SpacedLetters},
    };
    CheckParser(name, start);
    CheckRemovalIsIdempotent(name);
    for (const Change& change : changes)
        CheckChange(change.name, change.kind, name, start, end, change.apply(name, start, end));
    return 0;
}
