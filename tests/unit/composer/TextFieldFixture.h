// A text field in a hidden window, for the tests of what the field holds: the name field, or a scratch field.
#pragma once

#include "namefield/NameField.h"
#include "namefield/NameFieldMenu.h"
#include "namefield/ScratchField.h"
#include "window/ControlFactory.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vestrel
{

// The code the test name fields' shortcuts put in, newest last.
inline std::vector<std::wstring>& InsertedCodes()
{
    static std::vector<std::wstring> codes;
    return codes;
}

// A name field as the window has it, whose shortcuts and menu insert at the caret as the window's do.
class TestNameField : public NameField
{
  public:
    TestNameField()
        : NameField(L"Enter your Nick Name here.", m_menu,
                    [this](const std::wstring& code) {
                        InsertedCodes().push_back(code);
                        const int caret = SelStart() + static_cast<int>(code.size());
                        Replace(Selection{SelStart(), SelStart()}, code, Selection{caret, caret});
                    }),
          m_menu(
              ::GetModuleHandleW(nullptr),
              [this](const std::wstring& code) { InsertedCodes().push_back(code); }, nullptr, nullptr,
              nullptr)
    {
    }

    bool Adopt(HWND edit) { return Attach(edit); }

  private:
    NameFieldMenu m_menu;
};

// A scratch field passing its input on to nothing.
class TestScratchField : public ScratchField
{
  public:
    bool Adopt(HWND edit) { return Attach(edit, ::GetDesktopWindow()); }
};

// A hidden top-level window holding one text field of the kind Field.
template <class Field> class TextFieldTestOf : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_parent.reset(::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 300, 100, nullptr, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(m_parent);
        ASSERT_TRUE(field.Adopt(CreateTextFieldWindow(m_parent.get(), 100, RECT{8, 8, 288, 27}, nullptr)));
        InsertedCodes().clear();
    }

    // The selection as the field reports it: its start and its length.
    std::pair<int, int> Selection() const
    {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(field.hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end - start)};
    }

    HWND Parent() const { return m_parent.get(); }

    // The field is made after its window, and goes first.
    common::UniqueWindow m_parent;
    Field field;
};

using NameFieldTest = TextFieldTestOf<TestNameField>;
using ScratchFieldTest = TextFieldTestOf<TestScratchField>;

} // namespace vestrel
