// The floor of the preview's repaint: the calls the renderer makes to draw a name, made directly.
#pragma once

#include "Unique.h"

#include <string>
#include <vector>

namespace bench
{

// What a drawing into a DC did, learnt once from a metafile it was recorded into, and done again by direct
// calls with nothing read and nothing laid out: the same fonts selected (each only when it changes, as in a
// DC that keeps them), the same colours set, the same text calls and lines at the same places, and the same
// pictures blended from one sheet that holds a copy of each.
class DirectDrawing
{
  public:
    // Learns from a metafile; false, with what was not understood in `problem`, when it holds a call this
    // playback does not make.
    bool Learn(HENHMETAFILE recording, std::wstring& problem);
    void Draw(HDC dc) const;

  private:
    struct Step
    {
        enum class Kind
        {
            Font,
            TextColour,
            BackColour,
            BackMode,
            Text,
            Picture,
        };
        Kind kind;
        size_t index = 0; // the font, or where the text starts in m_texts
        UINT count = 0;   // the text's code units
        int x = 0;
        int y = 0;
        UINT options = 0;
        RECT rect{};     // the text's clip or fill; for a picture, its place on the sheet and its size
        DWORD value = 0; // the colour or the mode; for a picture, its blend
    };

    bool LearnRecord(const ENHMETARECORD& record, std::wstring& problem);
    bool AddPicture(const EMRALPHABLEND& blend);

    std::vector<Step> m_steps;
    std::vector<common::UniqueFont> m_fonts;
    std::vector<size_t> m_fontOfHandle; // by the metafile's object index; SIZE_MAX for none
    std::wstring m_texts;
    std::vector<std::vector<BYTE>> m_pictureBits;
    std::vector<SIZE> m_pictureSizes;
    common::UniqueBitmap m_sheet;
    common::UniqueMemoryDc m_sheetDc;
};

} // namespace bench
