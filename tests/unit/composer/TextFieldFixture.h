// One text field in a hidden window, for the tests of what the field holds.
#pragma once

#include "namefield/TextField.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <utility>

namespace vestrel
{

// A hidden top-level window holding one text field.
class TextFieldTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_parent.reset(::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 300, 100, nullptr, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(m_parent);
        field = TextField(TextField::Create(m_parent.get(), 100, RECT{8, 8, 288, 27}, nullptr));
        ASSERT_TRUE(field.hwnd());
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

    TextField field;

  private:
    common::UniqueWindow m_parent;
};

} // namespace vestrel
