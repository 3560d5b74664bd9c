/*
 * Supplies the main window's defaults and turns stored settings into usable values. Shipped builds
 * the program's own callbacks but leaves dpiOf empty; Completed fills that in, and a null
 * instance, so it must run before dpiOf is called.
 */
#include "Form1Services.h"

#include "PictureFiles.h"
#include "StringTable.h"
#include "resource.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"

#include <cwchar>

namespace vestrel
{

Form1Services Form1Services::Completed(Form1Services services)
{
    if (!services.instance)
        services.instance = ::GetModuleHandleW(nullptr);
    if (!services.dpiOf)
        services.dpiOf = MonitorDpi::OfWindow;
    return services;
}

Form1Services Form1Services::Shipped(HINSTANCE instance)
{
    Form1Services services;
    services.instance = instance;
    services.createSender = [](_Class1** created) {
        return ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1,
                                  reinterpret_cast<void**>(created));
    };
    services.messageBox = [](HWND owner, const std::wstring& text, const std::wstring& title, UINT style) {
        return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
    };
    services.closed = [] { ::PostQuitMessage(0); };
    return services;
}

std::wstring Form1Services::String(UINT id) const
{
    return common::LoadStringResource(instance, id);
}

double Form1Services::OuterTwips(int side) const
{
    // The text is read as a number from its start; a missing string gives 0.
    return std::wcstof(String(side == SB_VERT ? IDS_OUTER_HEIGHT : IDS_OUTER_WIDTH).c_str(), nullptr);
}

SIZE Form1Services::OuterSize(int dpi) const
{
    // At 96 DPI a pixel is 15 twips, so an outer size of 4650 x 3255 twips becomes 310 x 217
    // pixels.
    return SIZE{Twips::ToPixelsX(OuterTwips(SB_HORZ), dpi), Twips::ToPixelsY(OuterTwips(SB_VERT), dpi)};
}

std::wstring Form1Services::EmoticonsParent() const
{
    return emoticonsParent.empty() ? ProgramFolder() : emoticonsParent;
}

std::wstring Form1Services::SenderFolder() const
{
    return senderFolder.empty() ? ProgramFolder() : senderFolder;
}

} // namespace vestrel
