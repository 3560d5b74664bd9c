// What the main window needs from outside.
#pragma once

#include <Talbrook.h>

#include <functional>
#include <string>

namespace vestrel
{

// What the window needs from outside, so a test can put a recording sender and a silent message box in.
struct Form1Services
{
    HINSTANCE instance = nullptr;
    // Creates the conversation sender; the program asks COM for Class1 by its class identifier.
    std::function<HRESULT(_Class1** sender)> createSender;
    // Shows a modal message box and returns the answer; every box of the window goes through it.
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& title, UINT style)>
        messageBox;
    // Runs when the window has been closed; the program ends its message loop there.
    std::function<void()> closed;
    // The DPI a window is laid out at when it is made: its monitor's. Empty: what the system says
    // (MonitorDpi::OfWindow). Later changes come with WM_DPICHANGED.
    std::function<int(HWND window)> dpiOf;
    // The folder that holds the "emoticons" folder, in the program's place; empty means the program's own
    // folder, where the pictures are shipped.
    std::wstring emoticonsParent;
    // That folder, or the program's own.
    std::wstring EmoticonsParent() const;
    // The folder the sender's file is looked for in when the sender cannot be created; empty means the
    // program's own, where its manifest declares the file.
    std::wstring senderFolder;
    // That folder, or the program's own.
    std::wstring SenderFolder() const;

    // A string of the program's string table; empty when there is none.
    std::wstring String(UINT id) const;
    // The outer height (SB_VERT) or width (SB_HORZ) from the string table, in twips, and the outer size at a
    // DPI.
    double OuterTwips(int side) const;
    SIZE OuterSize(int dpi) const;

    // The program's own: COM, the system's message box, and the end of the program on closing.
    static Form1Services Shipped(HINSTANCE instance);
    // The services with what was left out filled in: the program's own module, and the DPI of the monitor a
    // window is on.
    static Form1Services Completed(Form1Services services);
};

} // namespace vestrel
