// Tests of the legend model: construction values and what the assignment copies.
#include <gtest/gtest.h>

#include <string>

#include "vumamap/data/area_data.h"
#include "vumamap/legend/legend.h"

namespace {

std::wstring Face(const LOGFONT& font) { return font.lfFaceName; }

void ExpectDefaultFont(const LOGFONT& font) {
  EXPECT_EQ(-13, font.lfHeight);
  EXPECT_EQ(0, font.lfWidth);
  EXPECT_EQ(0, font.lfEscapement);
  EXPECT_EQ(0, font.lfOrientation);
  EXPECT_EQ(400, font.lfWeight);
  EXPECT_EQ(0, font.lfItalic);
  EXPECT_EQ(0, font.lfUnderline);
  EXPECT_EQ(0, font.lfStrikeOut);
  EXPECT_EQ(0, font.lfCharSet);
  EXPECT_EQ(0, font.lfOutPrecision);
  EXPECT_EQ(0, font.lfClipPrecision);
  EXPECT_EQ(0, font.lfQuality);
  EXPECT_EQ(0x22, font.lfPitchAndFamily);
  EXPECT_EQ(L"Arial", Face(font));
}

TEST(Legend, ConstructionValues) {
  const CLegend legend;
  EXPECT_EQ(1, legend.m_iFlag1);
  EXPECT_EQ(1, legend.m_iFlag2);
  EXPECT_EQ(0, legend.m_iFlag3);
  EXPECT_EQ(0, legend.m_bCustomSaved);
  EXPECT_EQ(0, legend.m_bReverse);
  EXPECT_EQ("Legend", legend.m_csTitle.ToUtf8());
  EXPECT_EQ("Legend", legend.m_csTextLegend.ToUtf8());
  EXPECT_EQ("under", legend.m_csTextUnder.ToUtf8());
  EXPECT_EQ("or more", legend.m_csTextOrMore.ToUtf8());
  EXPECT_EQ("No data", legend.m_csTextNoData.ToUtf8());
  EXPECT_EQ("to", legend.m_csTextTo.ToUtf8());
  ExpectDefaultFont(legend.m_lfTitle);
  ExpectDefaultFont(legend.m_lfText);

  for (int i = 0; i < CLegend::kMaxIntervals; ++i) {
    SCOPED_TRACE(i);
    const CLegendInterval& entry = legend.m_aIntervals[i];
    EXPECT_EQ("Group " + std::to_string(i + 1), entry.m_csLabel.ToUtf8());
    EXPECT_EQ(NO_VALUE, entry.m_dLow);
    EXPECT_EQ(NO_VALUE, entry.m_dHigh);
    EXPECT_TRUE(entry.m_csLow.IsEmpty());
    EXPECT_TRUE(entry.m_csRange.IsEmpty());
  }
  EXPECT_EQ("No data", legend.m_aIntervals[CLegend::kNoDataEntry].m_csLabel.ToUtf8());
  for (const CLegendInterval& entry : legend.m_aIntervals) {
    EXPECT_EQ(0x00FFFFFFu, entry.m_colorCustom);
    EXPECT_EQ(0u, entry.m_color);
    EXPECT_EQ(0, entry.m_iCount);
  }

  ASSERT_EQ(1000, legend.m_aValues.GetSize());
  EXPECT_EQ(100, legend.m_aValues.GetGrowBy());
  for (double v : legend.m_aValues) EXPECT_EQ(0.0, v);

  // The settings the caller chooses, and the derived state, start defined.
  EXPECT_EQ(5, legend.m_iNumIntervals);
  EXPECT_EQ(0, legend.m_iMethod);
  EXPECT_EQ(0, legend.m_iScheme);
  EXPECT_EQ(0, legend.m_iDecimals);
  EXPECT_EQ(0, legend.m_iFirstValid);
  EXPECT_EQ(-1, legend.m_iLastValue);
  EXPECT_EQ(0, legend.IsMissingData());
}

TEST(Legend, AssignmentCopiesChoicesAndEntriesOnly) {
  CLegend src;
  src.m_iFlag1 = 7;
  src.m_iFlag2 = 8;
  src.m_iFlag3 = 9;
  src.m_bCustomSaved = 1;
  src.m_csTitle = L"Population";
  src.m_lfTitle.lfWeight = 700;
  src.m_lfText.lfHeight = -20;
  src.m_iNumIntervals = 3;
  src.m_iMethod = 2;
  src.m_iScheme = 6;
  src.m_bReverse = 1;
  for (int i = 0; i <= CLegend::kNoDataEntry; ++i) {
    CLegendInterval& e = src.m_aIntervals[i];
    e.m_dLow = i * 10.0;
    e.m_csLow = L"low";
    e.m_dHigh = i * 10.0 + 9;
    e.m_csHigh = L"high";
    e.m_color = 0x010101u * static_cast<COLORREF>(i + 1);
    e.m_colorCustom = 0x101010u * static_cast<COLORREF>(i + 1);
    e.m_csRange = L"range";
    e.m_csLabel = L"label";
    e.m_iCount = i + 3;
  }
  src.m_aValues.SetSize(3);
  src.m_iDecimals = 4;
  src.m_iFirstValid = 1;
  src.m_iLastValue = 2;
  src.m_csTextTo = L"bis";
  src.m_csTextNoData = L"keine Daten";
  src.m_csTextLegend = L"Legende";
  src.m_csTextUnder = L"unter";
  src.m_csTextOrMore = L"oder mehr";

  CLegend dst;
  dst = src;

  EXPECT_EQ(7, dst.m_iFlag1);
  EXPECT_EQ(8, dst.m_iFlag2);
  EXPECT_EQ(9, dst.m_iFlag3);
  EXPECT_EQ("Population", dst.m_csTitle.ToUtf8());
  EXPECT_EQ(700, dst.m_lfTitle.lfWeight);
  EXPECT_EQ(-20, dst.m_lfText.lfHeight);
  EXPECT_EQ(3, dst.m_iNumIntervals);
  EXPECT_EQ(2, dst.m_iMethod);
  EXPECT_EQ(6, dst.m_iScheme);
  EXPECT_EQ(1, dst.m_bReverse);
  for (int i = 0; i <= CLegend::kNoDataEntry; ++i) {
    SCOPED_TRACE(i);
    const CLegendInterval& a = src.m_aIntervals[i];
    const CLegendInterval& b = dst.m_aIntervals[i];
    EXPECT_EQ(a.m_dLow, b.m_dLow);
    EXPECT_EQ(a.m_csLow, b.m_csLow);
    EXPECT_EQ(a.m_dHigh, b.m_dHigh);
    EXPECT_EQ(a.m_csHigh, b.m_csHigh);
    EXPECT_EQ(a.m_color, b.m_color);
    EXPECT_EQ(a.m_colorCustom, b.m_colorCustom);
    EXPECT_EQ(a.m_csRange, b.m_csRange);
    EXPECT_EQ(a.m_csLabel, b.m_csLabel);
    EXPECT_EQ(a.m_iCount, b.m_iCount);
  }

  // Not copied: the saved-colours flag, the gathered values and what they describe, the
  // wording.
  EXPECT_EQ(0, dst.m_bCustomSaved);
  EXPECT_EQ(1000, dst.m_aValues.GetSize());
  EXPECT_EQ(0, dst.m_iDecimals);
  EXPECT_EQ(0, dst.m_iFirstValid);
  EXPECT_EQ(-1, dst.m_iLastValue);
  EXPECT_EQ("to", dst.m_csTextTo.ToUtf8());
  EXPECT_EQ("No data", dst.m_csTextNoData.ToUtf8());
  EXPECT_EQ("Legend", dst.m_csTextLegend.ToUtf8());
  EXPECT_EQ("under", dst.m_csTextUnder.ToUtf8());
  EXPECT_EQ("or more", dst.m_csTextOrMore.ToUtf8());
}

}  // namespace
