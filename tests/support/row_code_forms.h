#pragma once
// Tests run once per form of the row work (portable, AVX2, the fastest), so that each
// vector form is held to the portable one; a form the processor lacks is skipped.

#include <gtest/gtest.h>

#include <string>

#include "check/row_masks.h"

class RowCodeForms : public ::testing::TestWithParam<hexopal::RowCode> {
protected:
    void SetUp() override
    {
        if (!hexopal::useRowCode(GetParam()))
            GTEST_SKIP() << "this processor lacks that form";
    }
    void TearDown() override { hexopal::useRowCode(hexopal::RowCode::Fastest); }
};

inline std::string rowCodeName(const ::testing::TestParamInfo<hexopal::RowCode>& info)
{
    switch (info.param) {
    case hexopal::RowCode::Fastest:
        return "Fastest";
    case hexopal::RowCode::Avx2:
        return "Avx2";
    case hexopal::RowCode::Portable:
        return "Portable";
    }
    return "Unknown";
}

// The forms, the fastest last so that later tests run on it.
#define HEXOPAL_FOR_EACH_ROW_CODE(suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        RowCodes, suite,                                                                                               \
        ::testing::Values(hexopal::RowCode::Portable, hexopal::RowCode::Avx2, hexopal::RowCode::Fastest), rowCodeName)
