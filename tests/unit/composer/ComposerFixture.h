// A hidden Form1 with a recording sender and a recording message box, for the composer's unit tests.
#pragma once

#include "AccessibleReader.h"
#include "Form1.h"
#include "GdiObjects.h"
#include "Pump.h"
#include "window/MonitorDpi.h"
#include "RecordingSender.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vestrel::testing
{

// A window's rectangle in the client area of the window it sits in.
inline RECT RectIn(HWND hwnd, HWND container)
{
    RECT place{};
    ::GetWindowRect(hwnd, &place);
    ::MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A click on a swatch (by index, 0 for Label1): the press and release of the button on fColour, this far
// inside the swatch.
inline void ClickSwatch(const Form1& form, int dpi, int index, int dx = 2, int dy = 2)
{
    const RECT place = SwatchPalette::Place(index, dpi);
    const LPARAM at = MAKELPARAM(place.left + dx, place.top + dy);
    ::SendMessageW(form.fColour(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(form.fColour(), WM_LBUTTONUP, 0, at);
}

// Tells a window its DPI changed, as the system does: the new DPI and the place it suggests, the old outer
// rectangle scaled about its top-left corner.
inline void ChangeDpi(HWND hwnd, int from, int to)
{
    RECT suggested{};
    ::GetWindowRect(hwnd, &suggested);
    suggested.right = suggested.left + ::MulDiv(suggested.right - suggested.left, to, from);
    suggested.bottom = suggested.top + ::MulDiv(suggested.bottom - suggested.top, to, from);
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

// The GDI objects a window leaves behind over five round trips between two DPIs, each change followed by
// after(); a first round trip makes what is made once, when first needed (the tooltip, the system's caches).
inline int GdiObjectsLeftByDpiRoundTrips(HWND hwnd, int from, int to, const std::function<void()>& after)
{
    const auto change = [&](int a, int b) {
        ChangeDpi(hwnd, a, b);
        after();
        Pump();
    };
    change(from, to);
    change(to, from);
    const int before = GdiObjects();
    EXPECT_GT(before, 0);
    for (int i = 0; i < 5; ++i)
    {
        change(from, to);
        change(to, from);
    }
    return GdiObjects() - before;
}

// What runs inside a menu's loop, from a timer, before the timer closes the menu.
inline std::function<void()>& WhileMenuOpen()
{
    static std::function<void()> run;
    return run;
}

inline void CALLBACK RunAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    if (WhileMenuOpen())
        WhileMenuOpen()();
    ::EndMenu();
}

// Opens a field's context menu from the keyboard, as Shift+F10 does, runs whileOpen inside the menu's loop,
// then closes the menu.
inline void WithContextMenuOpen(HWND field, std::function<void()> whileOpen)
{
    WhileMenuOpen() = std::move(whileOpen);
    ::SetTimer(nullptr, 0, 50, RunAndCloseMenu);
    ::SendMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field), MAKELPARAM(-1, -1));
    WhileMenuOpen() = nullptr;
}

// A Form1 created hidden, its load sequence run, with everything it shows recorded instead.
class ComposerFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        form = std::make_unique<Form1>(Services());
        ASSERT_TRUE(form->Create());
        ASSERT_TRUE(messages.empty()) << messages[0].text;
    }

    void TearDown() override { form.reset(); }

    Form1Services Services()
    {
        Form1Services services;
        services.instance = ::GetModuleHandleW(nullptr);
        services.createSender = [this](_Class1** created) {
            ++senderCreations;
            titleWhenSenderCreated = form && form->hwnd() ? WindowText(form->hwnd()) : L"?";
            if (FAILED(creationResult))
                return creationResult;
            *created = &sender;
            sender.AddRef();
            return S_OK;
        };
        services.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& title,
                                     UINT style) {
            messages.push_back({owner, text, title, style});
            return IDOK;
        };
        services.closed = [] {};
        // The window is laid out at the fixture's DPI, as if its monitor had it.
        services.dpiOf = [this](HWND) { return dpi; };
        // The pictures the program ships, so the window loads as it does beside them.
        services.emoticonsParent = VESTREL_COMPOSER_DIR;
        return services;
    }

    // Another window, made at a DPI as if its monitor had it.
    std::unique_ptr<Form1> MakeAt(int madeDpi)
    {
        Form1Services services = Services();
        services.dpiOf = [madeDpi](HWND) { return madeDpi; };
        auto made = std::make_unique<Form1>(std::move(services));
        EXPECT_TRUE(made->Create());
        return made;
    }

    static std::wstring WindowText(HWND hwnd)
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(hwnd, text, 256);
        return text;
    }

    // A string of the program's string table.
    static std::wstring ResString(UINT id)
    {
        return common::LoadStringResource(::GetModuleHandleW(nullptr), id);
    }

    // Label18 as assistive technology reads it: the first child of the form's client object.
    AccessibleChild Label18() const { return AccessibleReader(form->hwnd()).Child(1); }
    RECT Label18Rect() const { return AccessibleReader(form->hwnd()).PlaceOf(1); }

    // The name field's text and caret, as a user would leave them.
    void Type(const std::wstring& text, int selStart, int selLength = 0)
    {
        form->txtNickName().SetText(text);
        ::SendMessageW(form->txtNickName().hwnd(), EM_SETSEL, static_cast<WPARAM>(selStart),
                       static_cast<LPARAM>(selStart + selLength));
    }

    // Puts a code in at the caret through the control that inserts it: a style button's click, a swatch's, or
    // a picture's.
    void Insert(const std::wstring& code)
    {
        for (const StyleButton& button : kStyleButtons)
            if (code == StyleCodeOf(button.style).code)
            {
                ::SendMessageW(form->hwnd(), WM_COMMAND, MAKEWPARAM(button.id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(form->Control(button.id)));
                return;
            }
        for (size_t i = 0; i < kColourCodes.size(); ++i)
            if (code == kColourCodes[i].code)
            {
                ClickSwatch(*form, dpi, static_cast<int>(i));
                return;
            }
        for (int k = 0; k < kEmoticonCount; ++k)
            if (code == EmoticonShortcut(k))
            {
                form->Image1_Click(static_cast<short>(k));
                return;
            }
        ADD_FAILURE() << "no control inserts this code";
    }

    // The length of a field's selection, as the field reports it.
    static int SelectionLength(HWND field)
    {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return static_cast<int>(end - start);
    }

    // A field's length limit as the field reports it; 0 for none (the largest limit a single-line field has).
    static int MaxLengthOf(HWND field)
    {
        const LRESULT limit = ::SendMessageW(field, EM_GETLIMITTEXT, 0, 0);
        return limit >= 0x7FFFFFFE ? 0 : static_cast<int>(limit);
    }

    // The DPI of the monitor the window starts on: the system's unless a test sets another before SetUp.
    int dpi = MonitorDpi::System();
    RecordingSender sender;
    HRESULT creationResult = S_OK;
    int senderCreations = 0;
    std::wstring titleWhenSenderCreated;
    std::vector<Message> messages;
    std::unique_ptr<Form1> form;
};

// The same window shown, with the focus in the name field, as a user finds it after clicking there.
class ShownComposerFixture : public ComposerFixture
{
  protected:
    void SetUp() override
    {
        ComposerFixture::SetUp();
        form->Show();
        form->txtNickName().SetFocus();
    }

    HWND Name() const { return form->txtNickName().hwnd(); }
};

} // namespace vestrel::testing
