// A hidden Form1 with a recording sender and a recording message box, for the composer's unit tests.
#pragma once

#include "Form1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vestrel::testing
{

// A _Class1 that keeps what SendText was given and answers with a chosen result.
class RecordingSender : public _Class1
{
  public:
    struct Call
    {
        std::wstring text;
        UINT bstrLength;
        VARIANT_BOOL bSend;
        VARIANT_BOOL bKeepFocus;
    };

    std::vector<Call> calls;
    HRESULT result = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__Class1)
        {
            *ppv = static_cast<_Class1*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_count; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SendText(BSTR* sText, VARIANT_BOOL* bSend, VARIANT_BOOL* bKeepFocus) override
    {
        const BSTR text = sText ? *sText : nullptr;
        calls.push_back({text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(),
                         ::SysStringLen(text), bSend ? *bSend : VARIANT_BOOL(1),
                         bKeepFocus ? *bKeepFocus : VARIANT_BOOL(1)});
        return result;
    }

    ULONG count() const { return m_count; }

  private:
    ULONG m_count = 0;
};

struct Message
{
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT style;
};

// A Form1 created hidden, its load sequence run, with everything it shows recorded instead.
class ComposerFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        form = std::make_unique<Form1>(Services());
        // The pictures the program ships, so the window loads as it does beside them.
        form->programFolder = VESTREL_COMPOSER_DIR;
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
        return services;
    }

    static std::wstring WindowText(HWND hwnd)
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(hwnd, text, 256);
        return text;
    }

    // The name field's text and caret, as a user would leave them.
    void Type(const std::wstring& text, int selStart, int selLength = 0)
    {
        form->txtNickName().SetText(text);
        form->txtNickName().Select(selStart, selLength);
    }

    RecordingSender sender;
    HRESULT creationResult = S_OK;
    int senderCreations = 0;
    std::wstring titleWhenSenderCreated;
    std::vector<Message> messages;
    std::unique_ptr<Form1> form;
};

} // namespace vestrel::testing
