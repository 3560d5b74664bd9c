#include "GifFixture.h"
#include "ImageControl.h"
#include "Pictures.h"

#include <gtest/gtest.h>

#include <vector>

using vestrel::ImageControl;
using vestrel::UniqueBitmap;
using vestrel::UniqueWindow;

namespace
{

// A plain parent window that records the commands its children send and paints children on red.
class Parent
{
  public:
    Parent()
    {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"ImageControlTestParent";
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        m_window.reset(::CreateWindowExW(0, L"ImageControlTestParent", L"", WS_OVERLAPPED | WS_CLIPCHILDREN,
                                         0, 0, 200, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                         this));
        m_edit.reset(::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 100, 80, 20,
                                       m_window.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    }
    HWND get() const { return m_window.get(); }
    HWND edit() const { return m_edit.get(); }

    struct Command
    {
        int id;
        int code;
        HWND from;
    };
    std::vector<Command> commands;
    UniqueWindow m_edit; // destroyed before the parent by order of declaration below
    vestrel::UniqueBrush background{::CreateSolidBrush(RGB(255, 0, 0))};

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(
                hwnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<Parent*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COMMAND)
        {
            self->commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            return 0;
        }
        if (self && message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(self->background.get());
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    UniqueWindow m_window;
};

UniqueBitmap FacePicture()
{
    vestrel::testing::EmoticonFolder folder;
    folder.WritePictures(1, 1);
    vestrel::PictureDecoder decoder;
    UniqueBitmap picture;
    decoder.Load(folder.File(1), picture);
    return picture;
}

class ImageControlTest : public ::testing::Test
{
  protected:
    vestrel::ComApartment m_com{COINIT_APARTMENTTHREADED};
    Parent m_parent;
};

} // namespace

TEST_F(ImageControlTest, StartsWithoutAPictureAndKeepsTheOneItIsGiven)
{
    HWND image = ImageControl::Create(m_parent.get(), 1008, RECT{10, 10, 35, 35});
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(ImageControl::HasPicture(image));
    UniqueBitmap picture = FacePicture();
    ASSERT_TRUE(picture);
    ImageControl::SetPicture(image, std::move(picture));
    EXPECT_TRUE(ImageControl::HasPicture(image));
    EXPECT_EQ(::GetDlgCtrlID(image), 1008);
}

TEST_F(ImageControlTest, ReportsAClickToItsParentWithItsIdAndStnClicked)
{
    HWND image = ImageControl::Create(m_parent.get(), 1003, RECT{10, 10, 35, 35});
    ::SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(image, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(m_parent.commands.size(), 1u);
    EXPECT_EQ(m_parent.commands[0].id, 1003);
    EXPECT_EQ(m_parent.commands[0].code, STN_CLICKED);
    EXPECT_EQ(m_parent.commands[0].from, image);
}

TEST_F(ImageControlTest, ReportsNoClickWhenTheButtonIsReleasedOutside)
{
    HWND image = ImageControl::Create(m_parent.get(), 1003, RECT{10, 10, 35, 35});
    ::SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(image, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
    EXPECT_TRUE(m_parent.commands.empty());
}

TEST_F(ImageControlTest, LeavesTheFocusWhereItWas)
{
    ::ShowWindow(m_parent.get(), SW_SHOW);
    ::SetForegroundWindow(m_parent.get());
    ::SetFocus(m_parent.edit());
    ASSERT_EQ(::GetFocus(), m_parent.edit());
    HWND image = ImageControl::Create(m_parent.get(), 1000, RECT{10, 10, 35, 35});
    ::SendMessageW(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(image, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetFocus(), m_parent.edit());
    EXPECT_FALSE(::GetWindowLongW(image, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ImageControlTest, PaintsThePictureUnscaledOnItsParentsBackground)
{
    HWND image = ImageControl::Create(m_parent.get(), 1000, RECT{0, 0, 25, 25});
    ImageControl::SetPicture(image, FacePicture());

    vestrel::WindowDc screen(nullptr);
    HDC memory = ::CreateCompatibleDC(screen.get());
    HBITMAP surface = ::CreateCompatibleBitmap(screen.get(), 25, 25);
    HGDIOBJ old = ::SelectObject(memory, surface);
    ::SendMessageW(image, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    const COLORREF corner = ::GetPixel(memory, 0, 0);
    const COLORREF face = ::GetPixel(memory, 9, 9);
    const COLORREF eye = ::GetPixel(memory, 6, 7);
    const COLORREF outside = ::GetPixel(memory, 22, 22); // beyond the 19-pixel picture: not stretched over
    ::SelectObject(memory, old);
    ::DeleteObject(surface);
    ::DeleteDC(memory);

    EXPECT_EQ(corner, RGB(255, 0, 0));
    EXPECT_EQ(face, RGB(0xF0, 0xC0, 0x20));
    EXPECT_EQ(eye, RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(outside, RGB(255, 0, 0));
}
