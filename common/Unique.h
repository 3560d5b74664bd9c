// Small RAII wrappers shared by the program and the sender library.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <utility>

// winbase.h defines FreeModule as a macro for FreeLibrary, which would rewrite the wrapper below.
#ifdef FreeModule
#undef FreeModule
#endif

namespace common
{

// The value a handle type holds when it owns nothing: null for most handles.
template <class H> constexpr H NullHandle()
{
    return H();
}

// Move-only owner of one handle, closed by Close when it goes. Invalid gives the value that owns nothing:
// null for most handles, INVALID_HANDLE_VALUE for files.
template <class H, auto Close, H (*Invalid)() = &NullHandle<H>> class Unique
{
  public:
    Unique() = default;
    explicit Unique(H handle) : m_handle(handle) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : m_handle(other.release()) {}
    Unique& operator=(Unique&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~Unique() { reset(); }

    H get() const { return m_handle; }
    // Frees what is held and hands out the slot for an API to fill.
    H* put()
    {
        reset();
        return &m_handle;
    }
    void reset(H handle = Invalid())
    {
        if (m_handle != Invalid())
            Close(m_handle);
        m_handle = handle;
    }
    H release() { return std::exchange(m_handle, Invalid()); }
    explicit operator bool() const { return m_handle != Invalid(); }

  private:
    H m_handle = Invalid();
};

inline void DeleteGdi(HGDIOBJ object)
{
    ::DeleteObject(object);
}
inline void CloseKernelHandle(HANDLE handle)
{
    ::CloseHandle(handle);
}
inline void FreeModule(HMODULE module)
{
    ::FreeLibrary(module);
}
inline void DestroyIconHandle(HICON icon)
{
    ::DestroyIcon(icon);
}
inline void DestroyWindowHandle(HWND hwnd)
{
    ::DestroyWindow(hwnd);
}
inline void CloseRegKey(HKEY key)
{
    ::RegCloseKey(key);
}
inline void DeleteMemoryDc(HDC dc)
{
    ::DeleteDC(dc);
}
inline void DestroyMenuHandle(HMENU menu)
{
    ::DestroyMenu(menu);
}
inline void UnmapView(void* view)
{
    ::UnmapViewOfFile(view);
}
inline HANDLE InvalidFileHandle()
{
    return INVALID_HANDLE_VALUE;
}

using UniqueFont = Unique<HFONT, DeleteGdi>;
using UniqueBrush = Unique<HBRUSH, DeleteGdi>;
using UniqueBitmap = Unique<HBITMAP, DeleteGdi>;
using UniqueHandle = Unique<HANDLE, CloseKernelHandle>;
using UniqueModule = Unique<HMODULE, FreeModule>;
using UniqueIcon = Unique<HICON, DestroyIconHandle>;
using UniqueWindow = Unique<HWND, DestroyWindowHandle>;
using UniqueRegKey = Unique<HKEY, CloseRegKey>;
// A menu with its submenus.
using UniqueMenu = Unique<HMENU, DestroyMenuHandle>;
// A device context from CreateCompatibleDC.
using UniqueMemoryDc = Unique<HDC, DeleteMemoryDc>;
// A view of a file mapping from MapViewOfFile.
using UniqueView = Unique<void*, UnmapView>;
// A file from CreateFileW, which reports failure as INVALID_HANDLE_VALUE rather than null.
using UniqueFile = Unique<HANDLE, CloseKernelHandle, InvalidFileHandle>;

// Owner of one COM interface pointer.
template <class T> class ComPtr
{
  public:
    ComPtr() = default;
    ComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(other.release()) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T** put()
    {
        reset();
        return &m_p;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset()
    {
        if (m_p)
            std::exchange(m_p, nullptr)->Release();
    }
    T* release() { return std::exchange(m_p, nullptr); }
    explicit operator bool() const { return m_p != nullptr; }

  private:
    T* m_p = nullptr;
};

// Owner of one BSTR.
class Bstr
{
  public:
    Bstr() = default;
    explicit Bstr(const std::wstring& text)
        : m_bstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : m_bstr(std::exchange(other.m_bstr, nullptr)) {}
    ~Bstr() { reset(); }

    BSTR get() const { return m_bstr; }
    BSTR* put()
    {
        reset();
        return &m_bstr;
    }
    void reset()
    {
        ::SysFreeString(m_bstr);
        m_bstr = nullptr;
    }
    // Hands the string to a caller that frees it.
    BSTR release() { return std::exchange(m_bstr, nullptr); }
    UINT size() const { return ::SysStringLen(m_bstr); }

  private:
    BSTR m_bstr = nullptr;
};

// COM initialised on this thread for the life of the object.
class ComApartment
{
  public:
    explicit ComApartment(DWORD model) : m_hr(::CoInitializeEx(nullptr, model)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr))
            ::CoUninitialize();
    }
    HRESULT result() const { return m_hr; }

  private:
    HRESULT m_hr;
};

// A window's device context for painting, ended when it goes.
class PaintScope
{
  public:
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd) { ::BeginPaint(hwnd, &m_ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(m_hwnd, &m_ps); }
    HDC dc() const { return m_ps.hdc; }
    const RECT& area() const { return m_ps.rcPaint; }

  private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
};

// A window's device context outside painting; keeps the window for ReleaseDC.
class WindowDc
{
  public:
    explicit WindowDc(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (m_dc)
            ::ReleaseDC(m_hwnd, m_dc);
    }
    HDC get() const { return m_dc; }

  private:
    HWND m_hwnd;
    HDC m_dc;
};

// Selects an object into a device context and restores the old one when it goes.
class SelectScope
{
  public:
    SelectScope(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(::SelectObject(dc, object)) {}
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    ~SelectScope() { ::SelectObject(m_dc, m_old); }

  private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace common
