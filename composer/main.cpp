// Vestrel: composes a decorated display name and has the sender type it into the conversation window.
#include "Form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    if (FAILED(com.result()))
        return 1;
    vestrel::Form1 form(vestrel::Form1Services::Shipped(instance));
    if (!form.Create())
        return 1;
    form.Show();
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        // The dialog manager gives the Tab walk across the frames.
        if (form.hwnd() && ::IsDialogMessageW(form.hwnd(), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
