// zdl's reports: the info report of a header and set, and the analysis table
// as CSV and JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/InfoReport.h"
#include "videorpt/TVideoFldat.h"

namespace zdl::analysis {
namespace {

// This year is handed to makeInfoReport alongside the records' short dates.
constexpr int kYear = 2026;

// Builds a record with only its date, time and PAR set.
std::shared_ptr<TVideoFldat_eSP> recordAt(const char* date, const char* time, int par) {
  auto r = std::make_shared<TVideoFldat_eSP>();
  r->Date = ascii(date);
  r->Time = ascii(time);
  r->data.PAR = par;
  return r;
}

// The four records cover a normal offset, a record earlier than the header, a time that cannot be
// read, and a date too short to read.
TEST(ZdlTablesTest, InfoReportOfHeaderAndRecords) {
  TVideoHeader h;
  h.Typ = RecordTyp::ICR;
  h.PARmin = 5;
  h.PARmax = 700;
  h.Date = u"12DEC2026";
  h.Time = u"10:00:00";
  h.Comment = u"leaf\tA";
  // The ff and fmf entries of this string are expected back as fFactor 1.25 and fmFactor 0.8.
  h.set_SettingString(u"x, ff1.250, fmf0.800");
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  set.append(recordAt("12.12.26", "10:01:30", 100));
  set.append(recordAt("11.12.26", "10:00:00", 200));  // before the header: 0 seconds
  set.append(recordAt("12.12.26", "25:00:00", 300));  // a time that does not parse
  set.append(recordAt("1", "10:00:00", 400));         // a date too short for its form

  // Version 253 with an .xzdl name is expected to give 16-bit frames for both the header and the
  // records.
  const InfoReport r = makeInfoReport("dir/m.xzdl", 253, h, set, kYear);
  EXPECT_EQ(r.headerFrameBits, 16);
  EXPECT_EQ(r.recordFrameBits, 16);
  EXPECT_EQ(r.typ, 2);
  EXPECT_EQ(r.typStr, "IC+");
  EXPECT_EQ(r.anz, 4);
  EXPECT_EQ(r.isoDateTime, "2026-12-12T10:00:00");
  EXPECT_EQ(r.fFactor, 1.25);
  EXPECT_EQ(r.fmFactor, 0.8);
  EXPECT_EQ(r.logTau, 7);
  EXPECT_EQ(r.tFaktor, 1);
  ASSERT_EQ(r.records.size(), 4u);
  EXPECT_EQ(r.records[0].isoDateTime, "2026-12-12T10:01:30");
  ASSERT_TRUE(r.records[0].seconds);
  // Record 10:01:30 minus header 10:00:00 gives 90 seconds.
  EXPECT_NEAR(*r.records[0].seconds, 90.0, 1e-6);
  // A record dated before the header gets 0 seconds, not a negative offset.
  EXPECT_EQ(r.records[1].seconds, 0.0);
  EXPECT_EQ(r.records[2].isoDateTime, std::nullopt);
  EXPECT_EQ(r.records[2].seconds, std::nullopt);
  EXPECT_EQ(r.records[3].isoDateTime, std::nullopt);
  EXPECT_EQ(r.records[3].seconds, std::nullopt);
  EXPECT_EQ(r.records[3].par, 400);

  const std::string text = infoText(r);
  // The text report quotes typStr after the number and escapes the comment's tab as \t. The JSON
  // at 391 keeps the real tab.
  EXPECT_NE(text.find("\nTyp:        2 \"IC+\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ncomment:    leaf\\tA\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nsettings:   x, ff1.250, fmf0.800\nF factor:   1.25\nFm factor:  0.8\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n1\t12.12.26\t10:01:30\t2026-12-12T10:01:30\t90\t100\n"), std::string::npos)
      << text;
  // An unreadable time leaves both the ISO column and the seconds column empty, while the other
  // columns are still printed.
  EXPECT_NE(text.find("\n3\t12.12.26\t25:00:00\t\t\t300\n"), std::string::npos) << text;

  const auto j = infoJson(r);
  EXPECT_EQ(j["version"], 253);
  EXPECT_EQ(j["comment"], "leaf\tA");
  EXPECT_EQ(j["records"][0]["seconds"], 90.0);
  // In JSON a missing date-time becomes an empty string, but missing seconds become null.
  EXPECT_EQ(j["records"][2]["dateTime"], "");
  EXPECT_TRUE(j["records"][2]["seconds"].is_null());
}

// A header date that cannot be read only blanks the header's ISO time and the record offsets; the
// records' own ISO times are still formed.
TEST(ZdlTablesTest, HeaderDateThatDoesNotParseIsNoFailure) {
  TVideoHeader h;
  h.Date = u"xx";
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  set.append(recordAt("12.12.26", "10:01:00", 100));
  const InfoReport r = makeInfoReport("m.zdl", 252, h, set, kYear);
  // Version 252 with a .zdl name gives 8-bit frames throughout.
  EXPECT_EQ(r.headerFrameBits, 8);
  EXPECT_EQ(r.recordFrameBits, 8);
  EXPECT_EQ(r.isoDateTime, std::nullopt);
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].isoDateTime, "2026-12-12T10:01:00");
  EXPECT_EQ(r.records[0].seconds, std::nullopt);
  EXPECT_NE(infoText(r).find("\nISO 8601:\n"), std::string::npos);
}

TEST(ZdlTablesTest, OldRecordsOfSixteenBitFilesAreEightBit) {
  TVideoHeader h;
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // The upper-case .XZDL name still counts as 16-bit for the header, but version 252 records are
  // 8-bit.
  const InfoReport r = makeInfoReport("m.XZDL", 252, h, set, kYear);
  EXPECT_EQ(r.headerFrameBits, 16);
  EXPECT_EQ(r.recordFrameBits, 8);
  EXPECT_TRUE(r.records.empty());
  EXPECT_NE(infoText(r).find("frames:     16-bit header, 8-bit records\n"), std::string::npos);
}

AnalysisRow sampleRow() {
  AnalysisRow r;
  r.record = 2;
  r.date = "12.12.26";
  r.time = "10:02:00";
  r.par = 100;
  r.aoi = 3;
  r.Fo = 0.9765625;
  r.Fm = 4.8828125;
  r.FvFm = 0.8;
  r.F = 1.46484375;
  r.Fmp = 2.44140625;
  r.Yield = 0.4;
  // 4 × 256 / 1023 ≈ 1.00098, as it appears in the CSV.
  r.NPQ = 4.0 * 256 / 1023;
  r.qN = 614.0 / 1023;
  r.qP = 614.0 / 1023;
  // qN 0.600196 × (200 / 1.2) / 300 ≈ 0.333442.
  r.qL = 614.0 / 1023 * (200 / 1.2) / 300;
  r.Y_NO = 0.29987;
  r.Y_NPQ = 0.30013;
  r.Abs = 0.9;
  // 51 × 0.9 × 100 / 1023 = 4590 / 1023 ≈ 4.4868.
  r.PS = 51 * 0.9 * 100 / 1023.0;
  r.ETR = 18.0;
  r.Inh = -0.25;
  return r;
}

// CSV numbers carry six significant digits, a field containing commas is quoted, and NaN prints as
// nan.
TEST(ZdlTablesTest, CsvRows) {
  AnalysisRow quoted = sampleRow();
  quoted.date = "12,12,26";
  quoted.Inh = std::nan("");
  EXPECT_EQ(analysisCsv({sampleRow(), quoted}),
            "record,date,time,PAR,aoi,Fo,Fm,Fv/Fm,F,Fm',Y(II),NPQ,qN,qP,qL,Y(NO),Y(NPQ),Abs,PS,ETR,"
            "Inh\n"
            "2,12.12.26,10:02:00,100,3,0.976562,4.88281,0.8,1.46484,2.44141,0.4,1.00098,0.600196,"
            "0.600196,0.333442,0.29987,0.30013,0.9,4.4868,18,-0.25\n"
            "2,\"12,12,26\",10:02:00,100,3,0.976562,4.88281,0.8,1.46484,2.44141,0.4,1.00098,0.600196,"
            "0.600196,0.333442,0.29987,0.30013,0.9,4.4868,18,nan\n");
  // An empty row list still yields the column line.
  EXPECT_EQ(analysisCsv({}), std::string(kAnalysisColumns) + "\n");
}

TEST(ZdlTablesTest, JsonRowsHaveTheCsvKeys) {
  AnalysisRow notFinite = sampleRow();
  notFinite.Inh = std::nan("");
  const auto j = analysisJson({sampleRow(), notFinite});
  ASSERT_EQ(j.size(), 2u);
  std::string keys;
  // The first object's keys, joined by commas in iteration order, must equal the CSV column line.
  for (const auto& [key, value] : j[0].items()) keys += (keys.empty() ? "" : ",") + key;
  EXPECT_EQ(keys, kAnalysisColumns);
  EXPECT_EQ(j[0]["record"], 2);
  EXPECT_EQ(j[0]["date"], "12.12.26");
  // JSON numbers are rounded like the CSV, so 0.9765625 becomes 0.976562.
  EXPECT_EQ(j[0]["Fo"], 0.976562);
  EXPECT_EQ(j[0]["qL"], 0.333442);
  EXPECT_EQ(j[0]["ETR"], 18.0);
  EXPECT_EQ(j[0]["Inh"], -0.25);
  // A NaN value becomes null in JSON.
  EXPECT_TRUE(j[1]["Inh"].is_null());
  EXPECT_EQ(analysisJson({}).dump(), "[]");
}

}  // namespace
}  // namespace zdl::analysis
