/*
 * Runs a modal dialog in which a run of colours is built and shown at once as swatches, text and a
 * drawn preview. Run starts it from an empty template; WM_INITDIALOG binds the object to the
 * window, makes the controls from the layout table and shows the starting run. Clicks and keys in
 * the grid come back through callbacks that alter m_run, and ShowRun then brings the views and
 * buttons into line with it. The caller's colours are written only after OK.
 */
#include "dialogs/GradientDialog.h"

#include "Decorations.h"
#include "dialogs/ColourGrid.h"
#include "dialogs/GradientLayout.h"
#include "dialogs/GradientRun.h"
#include "dialogs/RunSwatches.h"
#include "palettes/Preview.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"
#include "StringTable.h"
#include "Unique.h"
#include "WindowThunk.h"

#include <optional>

namespace vestrel
{
namespace
{

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The dialog, bound to its window at WM_INITDIALOG: the run being built and the windows that show it.
class GradientDialog
{
  public:
    // The grid's callbacks hold this, so the object must stay at its address while the dialog
    // runs. They act on m_run, which starts from the caller's numbers.
    GradientDialog(HINSTANCE instance, HWND owner, const std::wstring& stretch, PictureOfEmoticon pictures,
                   const std::vector<int>& colours)
        : m_instance(instance), m_owner(owner), m_stretch(stretch), m_pictures(std::move(pictures)),
          m_run(GradientRun::OfNumbers(colours)),
          m_grid([this](size_t colour) { Change(m_run.Add(colour)); }, [this] { Change(m_run.RemoveLast()); })
    {
    }

    bool Run(std::vector<int>& colours)
    {
        // An empty template: the controls are made from the table at the owner's DPI.
        std::vector<WORD> form(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
        // The header takes nine WORDs; the three zero WORDs after it stand for no menu, the
        // default dialog class and an empty title. Without DS_SETFONT in the style no font data
        // follows.
        auto* head = reinterpret_cast<DLGTEMPLATE*>(form.data());
        head->style = kDialogStyle;
        const INT_PTR result =
            ::DialogBoxIndirectParamW(m_instance, head, m_owner, DialogProc, reinterpret_cast<LPARAM>(this));
        // Cancel and a dialog that could not be made both end here, with colours untouched.
        if (result != IDOK)
            return false;
        colours = m_run.Numbers();
        return true;
    }

  private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The dialog manager sends some messages, such as WM_SETFONT, before WM_INITDIALOG; until
        // the pointer is stored they find none and are left to it.
        if (message == WM_INITDIALOG)
            ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        auto* self = reinterpret_cast<GradientDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
        if (!self)
            return FALSE;
        // Nothing thrown passes into the dialog manager: a message whose handling threw is left to it.
        return common::HandleAtBoundary([&] { return self->HandleMessage(hwnd, message, wParam, lParam); },
                                        [] { return INT_PTR{FALSE}; });
    }

    INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_INITDIALOG: return OnInitDialog(hwnd);
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        case WM_DPICHANGED: return OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        case WM_CTLCOLORSTATIC:
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // This message is one of the few whose result a dialog procedure returns directly
            // rather than through DWLP_MSGRESULT. The brush belongs to the system and is not
            // deleted.
            return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        return FALSE;
    }

    std::wstring Text(UINT id) const { return common::LoadStringResource(m_instance, id); }
    HWND Item(int id) const { return ::GetDlgItem(m_hwnd, id); }

    INT_PTR OnInitDialog(HWND hwnd)
    {
        // The handle and the scale come first: making controls, measuring the frame and looking up
        // items all read them. The scale is the owner's, as the dialog is about to be centred on
        // it.
        m_hwnd = hwnd;
        m_dpi = MonitorDpi::OfWindow(m_owner);
        ::SetWindowTextW(m_hwnd, Text(IDS_GRADIENT_TITLE).c_str());
        if (!MakeControls())
        {
            ::EndDialog(m_hwnd, IDCANCEL);
            return FALSE;
        }
        Size(CentredOnOwner());
        ShowRun();
        // The focus starts on the first colour.
        ::SetFocus(Item(kGradientGridId));
        // FALSE keeps the focus just set; TRUE would let the dialog manager move it to a control
        // of its own choice.
        return FALSE;
    }

    // Creates the controls in the table's order, which thereby becomes the tab order. The first
    // one that fails ends the work, and OnInitDialog then closes the dialog as cancelled.
    bool MakeControls()
    {
        MakeFont();
        for (const GradientRow& row : kGradientControls)
        {
            const RECT place = Place(row);
            HWND control = nullptr;
            switch (row.kind)
            {
            case GradientControl::Label:
            case GradientControl::Button: {
                const bool button = row.kind == GradientControl::Button;
                // Only buttons are tab stops here, and OK alone is drawn as the default button.
                const DWORD style =
                    WS_CHILD | WS_VISIBLE |
                    (button ? WS_TABSTOP | (row.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) : SS_LEFT);
                control = ::CreateWindowExW(
                    0, button ? L"BUTTON" : L"STATIC", Text(row.captionId).c_str(), style, place.left,
                    place.top, place.right - place.left, place.bottom - place.top, m_hwnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), m_instance, nullptr);
                break;
            }
            case GradientControl::Grid: control = m_grid.Create(m_hwnd, row.id, place, m_dpi); break;
            case GradientControl::Run: control = m_runView.Create(m_hwnd, row.id, place, m_dpi); break;
            case GradientControl::Preview:
                m_preview.emplace(m_hwnd, row.id, place, kHistoryNameFace, HistoryNameFontHeight(m_dpi),
                                  m_pictures);
                // The preview is given its own face and height, so it passes over the null test
                // and the dialog's font below.
                continue;
            }
            if (!control)
                return false;
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
        }
        return true;
    }

    // Replaces the font for the current m_dpi. The controls do not own the font they are given, so
    // after a replacement each of them must get the new one, as OnDpiChanged does.
    void MakeFont()
    {
        const LOGFONTW font = MonitorDpi::MenuFont(m_dpi);
        m_font.reset(::CreateFontIndirectW(&font));
    }

    RECT Place(const GradientRow& row) const
    {
        return Twips::ToPixelsRect(row.left, row.top, row.width, row.height, m_dpi);
    }

    // The dialog's outer rectangle with the table's client area, centred on its owner.
    RECT CentredOnOwner() const
    {
        RECT owner{};
        ::GetWindowRect(m_owner, &owner);
        const SIZE size = OuterSize();
        // Half the sum of the edges less the size: an owner from 100 to 900 and a dialog 300 wide
        // give (1000 - 300) / 2 = 350.
        const LONG left = (owner.left + owner.right - size.cx) / 2;
        const LONG top = (owner.top + owner.bottom - size.cy) / 2;
        return RECT{left, top, left + size.cx, top + size.cy};
    }

    // The table's client area with the dialog's frame and caption as they are now.
    SIZE OuterSize() const
    {
        RECT window{};
        RECT client{};
        ::GetWindowRect(m_hwnd, &window);
        ::GetClientRect(m_hwnd, &client);
        // The frame's share is the window's size less the client's; client.right is the client
        // width because a client rectangle starts at 0. At 96 DPI 4200 twips are 280 pixels, so a
        // frame taking 6 in all gives 286.
        return SIZE{
            Twips::ToPixelsX(kGradientClientWidth, m_dpi) + (window.right - window.left) - client.right,
            Twips::ToPixelsY(kGradientClientHeight, m_dpi) + (window.bottom - window.top) - client.bottom};
    }

    void Size(const RECT& outer)
    {
        ::SetWindowPos(m_hwnd, nullptr, outer.left, outer.top, outer.right - outer.left,
                       outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Moved to a monitor of another scale, the dialog lays itself out again at it, where the system puts it.
    INT_PTR OnDpiChanged(int dpi, const RECT& suggested)
    {
        // Set before anything else, since the font, the places and the outer size are all worked
        // out from m_dpi.
        m_dpi = dpi;
        MakeFont();
        for (const GradientRow& row : kGradientControls)
        {
            const RECT place = Place(row);
            if (row.kind == GradientControl::Preview)
            {
                m_preview->SetPlace(place, HistoryNameFontHeight(m_dpi));
                continue;
            }
            HWND control = Item(row.id);
            ::SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
        }
        m_grid.SetDpi(m_dpi);
        m_runView.SetDpi(m_dpi);
        // Only the suggested corner is used. The size is worked out from the table again, so that
        // the client area fits the places just given to the controls.
        const SIZE size = OuterSize();
        Size(RECT{suggested.left, suggested.top, suggested.left + size.cx, suggested.top + size.cy});
        return TRUE;
    }

    INT_PTR OnCommand(int id)
    {
        switch (id)
        {
        // Enter comes as OK even while OK is unavailable.
        case IDOK:
            if (m_run.Complete())
                ::EndDialog(m_hwnd, IDOK);
            return TRUE;
        case IDCANCEL: ::EndDialog(m_hwnd, IDCANCEL); return TRUE;
        case kGradientReverseId:
            // Reverse reports no change, so the views are shown anew each time, even for a run
            // that reads the same both ways.
            m_run.Reverse();
            ShowRun();
            return TRUE;
        }
        return FALSE;
    }

    // Add and RemoveLast answer false for a full or an empty run; nothing is redrawn or announced
    // then.
    void Change(bool changed)
    {
        if (changed)
            ShowRun();
    }

    // The run as swatches and as a list, OK while it may be applied, and the stretch in its gradient.
    void ShowRun()
    {
        const std::wstring names = m_run.Names(Text(IDS_GRADIENT_LIST_SEPARATOR));
        // An empty run shows a text of its own, so the view still has a name to be read by.
        m_runView.Show(m_run, names.empty() ? Text(IDS_GRADIENT_RUN_EMPTY) : names);
        ::EnableWindow(Item(IDOK), m_run.Complete());
        ::EnableWindow(Item(kGradientReverseId), m_run.Colours().size() > 1);
        // An empty run leaves the stretch as it came, since there is no colour to draw it in. From
        // one colour on, the gradient covers the whole stretch from 0 to its length, even while OK
        // is still unavailable.
        if (m_preview)
            m_preview->SetName(m_run.Colours().empty()
                                   ? m_stretch
                                   : ColourGradient(m_stretch, 0, m_stretch.size(), m_run.Numbers()).name);
    }

    HINSTANCE m_instance;
    HWND m_owner;
    std::wstring m_stretch;
    PictureOfEmoticon m_pictures;
    GradientRun m_run;
    ColourGrid m_grid;
    RunSwatches m_runView;
    // Optional because it needs the dialog's window, which does not exist when this object is
    // constructed; MakeControls fills it.
    std::optional<Preview> m_preview;
    common::UniqueFont m_font;
    HWND m_hwnd = nullptr;
    int m_dpi = 96;
};

} // namespace

bool ChooseGradient(HINSTANCE instance, HWND owner, const std::wstring& stretch, PictureOfEmoticon pictures,
                    std::vector<int>& colours)
{
    // The dialog keeps its own run, so colours serves as the start here and is overwritten only
    // when Run succeeds.
    GradientDialog dialog(instance, owner, stretch, std::move(pictures), colours);
    return dialog.Run(colours);
}

} // namespace vestrel
