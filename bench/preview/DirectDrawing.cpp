/*
 * Turns an enhanced metafile into a flat list of drawing steps and replays it on a DC. Learn walks
 * the records and LearnRecord turns each drawing call into a Step, while fonts, characters and
 * picture pixels go into side stores that the steps refer to by index or offset. Once all records
 * are read, Learn copies the pictures onto one sheet, which Draw blends from. Learn therefore has
 * to succeed before Draw is called, and a record it does not know ends the learning.
 */
#include "DirectDrawing.h"

#include "PixelBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bench
{

namespace
{

constexpr size_t kNoFont = SIZE_MAX;

// Views a record as the structure of its type. Nothing is checked here, so the caller must have
// looked at iType first.
template <class T> const T& As(const ENHMETARECORD& record)
{
    return *reinterpret_cast<const T*>(&record);
}

} // namespace

bool DirectDrawing::Learn(HENHMETAFILE recording, std::wstring& problem)
{
    const UINT size = ::GetEnhMetaFileBits(recording, 0, nullptr);
    std::vector<BYTE> bits(size);
    if (size == 0 || ::GetEnhMetaFileBits(recording, size, bits.data()) != size)
    {
        problem = L"the recording cannot be read";
        return false;
    }
    // Records lie back to back, each giving its own length, so `at` moves from header to header
    // and stops when no whole header is left.
    for (size_t at = 0; at + sizeof(EMR) <= bits.size();)
    {
        const auto& record = *reinterpret_cast<const ENHMETARECORD*>(bits.data() + at);
        // A length shorter than the header is refused before it is added to `at`; a zero would
        // keep the loop on the same record.
        if (record.nSize < sizeof(EMR) || !LearnRecord(record, problem))
            return false;
        at += record.nSize;
    }
    // The sheet: every picture one under the other, 32 bits a pixel with their alpha, kept in its own DC.
    int width = 0;
    int height = 0;
    // The sheet is as wide as the widest picture and as high as all together: 19 by 19 and 24 by
    // 20 give 24 by 39.
    for (const SIZE& picture : m_pictureSizes)
    {
        width = std::max<int>(width, picture.cx);
        height += picture.cy;
    }
    // Without pictures there is no Picture step either, so Draw never reaches for the sheet's DC.
    if (m_pictureSizes.empty())
        return true;
    std::uint32_t* pixels = nullptr;
    m_sheet = vestrel::testing::MakePixelBitmap(width, height, &pixels);
    m_sheetDc.reset(::CreateCompatibleDC(nullptr));
    if (!m_sheet || !m_sheetDc)
    {
        problem = L"no sheet for the pictures";
        return false;
    }
    ::SelectObject(m_sheetDc.get(), m_sheet.get());
    // This running top must follow the same order as the sum in LearnRecord, since the Picture
    // steps already hold their places on the sheet.
    int top = 0;
    for (size_t k = 0; k < m_pictureSizes.size(); ++k)
    {
        const SIZE picture = m_pictureSizes[k];
        for (int row = 0; row < picture.cy; ++row)
            std::memcpy(pixels + static_cast<size_t>(top + row) * width,
                        m_pictureBits[k].data() + static_cast<size_t>(row) * picture.cx * 4,
                        static_cast<size_t>(picture.cx) * 4);
        top += picture.cy;
    }
    ::GdiFlush();
    return true;
}

bool DirectDrawing::LearnRecord(const ENHMETARECORD& record, std::wstring& problem)
{
    Step step{};
    switch (record.iType)
    {
    case EMR_HEADER:
    case EMR_EOF:
    case EMR_DELETEOBJECT: return true;
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto& font = As<EMREXTCREATEFONTINDIRECTW>(record);
        // Handles need not arrive in order: a first font with handle 3 makes four entries, of
        // which 0 to 2 stay kNoFont.
        if (m_fontOfHandle.size() <= font.ihFont)
            m_fontOfHandle.resize(font.ihFont + 1, kNoFont);
        // A metafile may reuse a handle after deleting its object. The entry then points to the
        // newer font, while earlier steps keep the index of the older one, which stays in m_fonts.
        m_fontOfHandle[font.ihFont] = m_fonts.size();
        m_fonts.emplace_back(::CreateFontIndirectW(&font.elfw.elfLogFont));
        return true;
    }
    case EMR_SELECTOBJECT: {
        const DWORD object = As<EMRSELECTOBJECT>(record).ihObject;
        // Putting the DC's own objects back is what a DC that keeps the fonts does not do.
        if (object & 0x80000000u)
            return true;
        if (object >= m_fontOfHandle.size() || m_fontOfHandle[object] == kNoFont)
        {
            problem = L"an object that is not a font is selected";
            return false;
        }
        const size_t font = m_fontOfHandle[object];
        // A font already selected is not selected again.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
            if (it->kind == Step::Kind::Font)
            {
                if (it->index == font)
                    return true;
                break;
            }
        step.kind = Step::Kind::Font;
        step.index = font;
        break;
    }
    case EMR_SETTEXTCOLOR:
        step.kind = Step::Kind::TextColour;
        step.value = As<EMRSETTEXTCOLOR>(record).crColor;
        break;
    case EMR_SETBKCOLOR:
        step.kind = Step::Kind::BackColour;
        step.value = As<EMRSETBKCOLOR>(record).crColor;
        break;
    case EMR_SETBKMODE:
        step.kind = Step::Kind::BackMode;
        step.value = As<EMRSETBKMODE>(record).iMode;
        break;
    case EMR_EXTTEXTOUTW: {
        const EMRTEXT& text = As<EMREXTTEXTOUTW>(record).emrtext;
        step.kind = Step::Kind::Text;
        // An offset is kept instead of a pointer, because m_texts may move its buffer as later
        // texts are appended.
        step.index = m_texts.size();
        step.count = text.nChars;
        step.x = text.ptlReference.x;
        step.y = text.ptlReference.y;
        step.options = text.fOptions;
        step.rect = RECT{text.rcl.left, text.rcl.top, text.rcl.right, text.rcl.bottom};
        // offString counts from the start of the whole record, not from the EMRTEXT inside it.
        const auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(&record) + text.offString);
        m_texts.append(chars, text.nChars);
        break;
    }
    case EMR_ALPHABLEND: {
        const auto& blend = As<EMRALPHABLEND>(record);
        if (!AddPicture(blend))
        {
            problem = L"a blended picture that is not 32 bits a pixel at its own size";
            return false;
        }
        // AddPicture has just appended this picture, so the sum leaves out the last entry: heights
        // 19, 19 and 24 put the third at 38.
        int top = 0;
        for (size_t k = 0; k + 1 < m_pictureSizes.size(); ++k)
            top += m_pictureSizes[k].cy;
        step.kind = Step::Kind::Picture;
        step.x = blend.xDest;
        step.y = blend.yDest;
        // Here right and bottom hold the width and height, not edges; Draw passes them on as
        // sizes.
        step.rect = RECT{0, top, blend.cxSrc, blend.cySrc};
        // dwRop carries the four bytes of the BLENDFUNCTION, which Draw copies back out.
        step.value = blend.dwRop;
        break;
    }
    default: problem = L"a metafile record of type " + std::to_wstring(record.iType); return false;
    }
    m_steps.push_back(step);
    return true;
}

bool DirectDrawing::AddPicture(const EMRALPHABLEND& blend)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(&blend);
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(base + blend.offBmiSrc);
    // Only unscaled 32-bit pictures pass, so the pixels can be copied row by row without
    // conversion.
    if (header.biBitCount != 32 || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) ||
        blend.cxSrc != blend.cxDest || blend.cySrc != blend.cyDest ||
        header.biWidth < blend.xSrc + blend.cxSrc)
        return false;
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (rows < blend.ySrc + blend.cySrc)
        return false;
    std::vector<BYTE> bits(static_cast<size_t>(blend.cxSrc) * blend.cySrc * 4);
    for (LONG row = 0; row < blend.cySrc; ++row)
    {
        // The copy is stored top row first. A positive biHeight means the source starts with its
        // bottom row, so with 19 rows and ySrc 0, row 0 is read from source row 18.
        const LONG sourceRow = header.biHeight < 0 ? blend.ySrc + row : rows - 1 - (blend.ySrc + row);
        std::memcpy(bits.data() + static_cast<size_t>(row) * blend.cxSrc * 4,
                    base + blend.offBitsSrc +
                        (static_cast<size_t>(sourceRow) * header.biWidth + blend.xSrc) * 4,
                    static_cast<size_t>(blend.cxSrc) * 4);
    }
    m_pictureBits.push_back(std::move(bits));
    m_pictureSizes.push_back(SIZE{blend.cxSrc, blend.cySrc});
    return true;
}

void DirectDrawing::Draw(HDC dc) const
{
    // Starting from the font the DC already has lets a repeated Draw skip the first selection when
    // that font is still there. Font, colours and mode are left set on return.
    HGDIOBJ current = ::GetCurrentObject(dc, OBJ_FONT);
    for (const Step& step : m_steps)
        switch (step.kind)
        {
        case Step::Kind::Font:
            // If the selection fails, `current` keeps the old font, so a later step for this font
            // tries again.
            if (m_fonts[step.index].get() != current)
                current = ::SelectObject(dc, m_fonts[step.index].get()) ? m_fonts[step.index].get() : current;
            break;
        case Step::Kind::TextColour: ::SetTextColor(dc, step.value); break;
        case Step::Kind::BackColour: ::SetBkColor(dc, step.value); break;
        case Step::Kind::BackMode: ::SetBkMode(dc, static_cast<int>(step.value)); break;
        case Step::Kind::Text:
            ::ExtTextOutW(dc, step.x, step.y, step.options, &step.rect,
                          step.count ? m_texts.c_str() + step.index : nullptr, step.count, nullptr);
            break;
        case Step::Kind::Picture: {
            BLENDFUNCTION blend{};
            std::memcpy(&blend, &step.value, sizeof blend);
            ::GdiAlphaBlend(dc, step.x, step.y, step.rect.right, step.rect.bottom, m_sheetDc.get(), 0,
                            step.rect.top, step.rect.right, step.rect.bottom, blend);
            break;
        }
        }
}

} // namespace bench
