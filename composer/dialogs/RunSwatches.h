// The gradient dialog's run, shown as swatches in its order and read as a list.
#pragma once

#include "access/WindowlessContent.h"
#include "dialogs/GradientRun.h"

#include <windows.h>

#include <string>

namespace vestrel
{

// A window that shows a run's colours as swatches side by side, drawn as the palette draws them, and reads
// for assistive technology as a list named by the run ("Red, Orange, Yellow"; its window text), whose items
// are the colours.
class RunSwatches final : public WindowlessContent
{
  public:
    RunSwatches() = default;
    RunSwatches(const RunSwatches&) = delete;
    RunSwatches& operator=(const RunSwatches&) = delete;

    // Makes the window inside parent; nullptr when it could not be made.
    HWND Create(HWND parent, int id, const RECT& place, int dpi);
    void SetDpi(int dpi);
    // Shows run; names is how it reads (the text for an empty run included).
    void Show(const GradientRun& run, const std::wstring& names);

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG&) override {}
    int ItemCount() const override { return static_cast<int>(m_run.Colours().size()); }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int) override {}

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    RECT Place(int index) const;

    HWND m_hwnd = nullptr;
    GradientRun m_run;
    int m_dpi = 96;
};

} // namespace vestrel
