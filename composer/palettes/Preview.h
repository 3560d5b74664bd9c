// The live preview of the name: what the messaging client will show, drawn beside the palettes.
#pragma once

#include "palettes/ItemTips.h"
#include "NameRenderer.h"
#include "Unique.h"

#include <optional>
#include <string>
#include <vector>

namespace vestrel
{

// A small window that draws the composed name with its codes rendered, the emoticons as pictures, on up to
// two lines, the second ending with an ellipsis when the name does not fit; in the client's colours, black
// text on white where no colour code stands, whatever the system's colour scheme. Its tooltip, its text and
// its accessible name (role static text) hold the plain name. It draws through a buffer of its own size, once
// for each change of the name that changes what it shows, so typing never makes it flicker. The window is
// made when there is first something to show: an empty preview costs nothing at start-up. A change costs what
// the two lines show, however long the name: only as much of it is read and laid out as decides them, and the
// plain name is made when something asks for it.
class Preview
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelPreview";
    static constexpr int kLines = 2;

    // The preview of parent at a pixel rectangle of its client area, drawn in face at fontHeight (a LOGFONT
    // height) with the pictures the emoticon grid shows.
    Preview(HWND parent, int id, const RECT& place, const std::wstring& face, int fontHeight,
            PictureOfEmoticon pictures);
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;
    ~Preview();

    // Moves the preview to a pixel rectangle and draws it at another font height, as at a change of DPI;
    // the name stays, laid out again. The pictures keep their own size.
    void SetPlace(const RECT& place, int fontHeight);

    // Shows a name as the client reads it; an empty name, or one of codes alone, empties the preview. A name
    // that looks as the last one did (a code added at its end, a character beyond the ellipsis) paints
    // nothing.
    void SetName(const std::wstring& name);

    HWND hwnd() const { return m_hwnd; }
    // The name without its codes, as the tooltip, the window's text and the accessible name give it.
    const std::wstring& PlainName();

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateWindowOnce();
    std::vector<NamePiece> Lay(const std::vector<NameRun>& runs);
    int TallestPictureAfter(const std::wstring& name, size_t at, const std::vector<NameRun>& head);
    void TellOfPlainName();
    LRESULT OnPaint();
    void Paint(HDC dc);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(size_t size, wchar_t* text);
    LRESULT OnNotify(NMHDR& header);

    HWND m_parent;
    int m_id;
    RECT m_place;
    std::wstring m_face;
    PictureOfEmoticon m_pictures;
    // Made again for each font height.
    std::optional<NameRenderer> m_renderer;
    std::wstring m_name;
    // The runs of the name's head, as far as the lines read it, and their pieces; and the tallest picture of
    // the rest, which the lines make room for as well.
    std::vector<NameRun> m_runs;
    std::vector<NamePiece> m_pieces;
    int m_tallestAfter = 0;
    // The plain name, made when first asked for after a change. While someone has read it since the last
    // announced change, every change is checked against it, so each reader learns of the next.
    std::wstring m_plain;
    bool m_plainKnown = true;
    bool m_plainRead = false;
    HWND m_hwnd = nullptr;
    WindowTips m_tooltip;
    // The buffer the paint draws into, kept selected into its own DC for the life of the window, with the
    // renderer's last font left in it; the DC goes before the renderer, which owns that font.
    common::UniqueBitmap m_buffer;
    common::UniqueMemoryDc m_memory;
};

} // namespace vestrel
