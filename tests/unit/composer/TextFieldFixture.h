// One text field in a hidden window, for the tests of what the field holds.
#pragma once

#include "TextField.h"
#include "Unique.h"

#include <gtest/gtest.h>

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

    TextField field;

  private:
    common::UniqueWindow m_parent;
};

} // namespace vestrel
