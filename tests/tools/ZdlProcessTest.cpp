// End to end: the built zdl on files made by zdlgen, its output, its exit
// statuses and its messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "tools/ZdlProcess.h"

namespace zdl {
namespace {

#if defined(ZDL_PATH) && defined(ZDLGEN_PATH)

using test::RunResult;
using test::runProgram;
using test::TempDir;
using test::generate;
using test::splitLines;

// Runs the zdl program built at ZDL_PATH with the given arguments. The tests read its exit status,
// standard output and standard error from the result.
RunResult zdl(const std::vector<std::string>& args) { return runProgram(ZDL_PATH, args); }

// Splits at every comma with no quoting, which works only while no column text holds a comma. A
// trailing comma adds no empty last field, because getline fails at end of input without
// extracting anything. An empty line gives no fields.
std::vector<std::string> splitCommas(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

// The CSV rows as maps from column name to text.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& csv) {
  // The first line names the columns and every later line is one row. Empty output gives no rows.
  const std::vector<std::string> lines = splitLines(csv);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> names = splitCommas(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = splitCommas(lines[i]);
    // A field count that differs from the header is recorded as a failure, but the row is still
    // kept. It holds only the columns both lines have, so a later at() on a missing column throws.
    EXPECT_EQ(fields.size(), names.size()) << lines[i];
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < names.size() && k < fields.size(); ++k) row[names[k]] = fields[k];
    rows.push_back(row);
  }
  return rows;
}

// The exact first CSV line of analyze. It also serves as the expected JSON key order and as text
// the analyze help must contain.
const std::string kHeaderLine =
    "record,date,time,PAR,aoi,Fo,Fm,Fv/Fm,F,Fm',Y(II),NPQ,qN,qP,qL,Y(NO),Y(NPQ),Abs,PS,ETR,Inh";

// The worked example of the parameter formulas: pixel means Fo 200, Fm 1000,
// F 300, Fm' 500, near-infrared 100, red 10, PAR 100, in a 16-bit file.
class ZdlWorkedExample : public ::testing::Test {
 protected:
  // The six --uniform values go in the order Fo, Fm, near-infrared, red, F, Fm'. That is how
  // 200,1000,100,10,300,500 gives the pixel means listed above.
  void SetUp() override {
    generate(file_, {"--records", "1", "--par", "100", "--uniform", "200,1000,100,10,300,500"});
  }
  // dir_ must stay declared before file_, because members initialise in declaration order and
  // file_ is built from dir_.file.
  TempDir dir_;
  std::string file_ = dir_.file("example.xzdl");
};

TEST_F(ZdlWorkedExample, EveryColumn) {
  const RunResult r = zdl({"analyze", file_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto rows = csvRows(r.out);
  ASSERT_EQ(rows.size(), 1u) << r.out;
  struct Column {
    const char* name;
    const char* text;
  };
  // Signal units are 2 x pixel x 10/4096; NPQ is 4 x 256/1023.
  const Column expected[] = {
      {"record", "1"},      {"date", "12.12.26"}, {"time", "10:01:00"}, {"PAR", "100"},
      {"aoi", "1"},         {"Fo", "0.976562"},   {"Fm", "4.88281"},    {"Fv/Fm", "0.8"},
      {"F", "1.46484"},     {"Fm'", "2.44141"},   {"Y(II)", "0.4"},     {"NPQ", "1.00098"},
      {"qN", "0.600196"},   {"qP", "0.600196"},   {"qL", "0.333442"},   {"Y(NO)", "0.299873"},
      {"Y(NPQ)", "0.300127"}, {"Abs", "0.9"},     {"PS", "4.4868"},     {"ETR", "18"},
      {"Inh", "0"},
  };
  // The count check keeps an extra column from passing. The values trace as follows. Fo is 2 x 200
  // x 10/4096 = 0.9765625, printed to six significant digits as 0.976562. Fv/Fm is (1000 -
  // 200)/1000 = 0.8. Y(II) is (500 - 300)/500 = 0.4. Abs is 1 - 10/100 = 0.9.
  EXPECT_EQ(rows[0].size(), std::size(expected));
  for (const Column& c : expected) EXPECT_EQ(rows[0].at(c.name), c.text) << c.name;
  // The row map has lost the column order, so the order is checked on the raw first line.
  EXPECT_EQ(splitLines(r.out)[0], kHeaderLine);
}

TEST_F(ZdlWorkedExample, JsonHasTheSameKeysAndValues) {
  const RunResult csv = zdl({"analyze", file_});
  const RunResult r = zdl({"analyze", file_, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps the keys in the order zdl wrote them, and the joined key list is then
  // compared with the CSV header.
  const auto j = nlohmann::ordered_json::parse(r.out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 1u);
  const auto row = csvRows(csv.out).at(0);
  std::string keys;
  for (const auto& [key, value] : j[0].items()) {
    keys += (keys.empty() ? "" : ",") + key;
    // Text values must equal the CSV text. Numbers are compared within a few ULPs of stod of the
    // CSV text, so the JSON must carry the same six-digit rounding, for example Fo 0.976562 and
    // not 0.9765625.
    if (value.is_string()) EXPECT_EQ(value.get<std::string>(), row.at(key)) << key;
    else EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(row.at(key))) << key;
  }
  EXPECT_EQ(keys, kHeaderLine);
}

TEST_F(ZdlWorkedExample, OutputFile) {
  const std::string out = dir_.file("result.csv");
  const RunResult r = zdl({"analyze", file_, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // With -o nothing goes to standard output. The file must hold, byte for byte, what a plain run
  // prints.
  EXPECT_EQ(r.out, "");
  const auto bytes = test::readFileBytes(out);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), zdl({"analyze", file_}).out);

  // The long option writes JSON to the path that already holds the CSV. The parse succeeds only if
  // the old content was replaced, not appended to.
  const RunResult j = zdl({"analyze", file_, "--json", "--output", out});
  ASSERT_EQ(j.status, 0) << j.err;
  const auto jsonBytes = test::readFileBytes(out);
  EXPECT_TRUE(nlohmann::json::parse(jsonBytes.begin(), jsonBytes.end()).is_array());
}

TEST_F(ZdlWorkedExample, GridGivesOneRowPerRecordAndCell) {
  // Regenerates file_ with two records, replacing the one-record file made in SetUp.
  generate(file_, {"--records", "2", "--par", "100", "--uniform", "200,1000,100,10,300,500"});
  // Options may stand before the file as well as after it.
  const RunResult r = zdl({"analyze", "--aoi", "ellipse:10,10,50,30", file_, "--grid", "2x2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = csvRows(r.out);
  // One ellipse AOI plus a 2 x 2 grid gives 5 AOIs per record, and 2 records give 10 rows.
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows run record by record, each record with its AOIs in order. For example, row index 7 is
    // record 7/5 + 1 = 2 and AOI 7%5 + 1 = 3.
    EXPECT_EQ(rows[i].at("record"), std::to_string(i / 5 + 1));
    EXPECT_EQ(rows[i].at("aoi"), std::to_string(i % 5 + 1));
    // Uniform frames: every AOI shows the worked example.
    EXPECT_EQ(rows[i].at("Y(II)"), "0.4");
    EXPECT_EQ(rows[i].at("qL"), "0.333442");
  }
}

TEST_F(ZdlWorkedExample, MaskedAoisOfUniformFramesKeepTheirValues) {
  const RunResult r = zdl({"analyze", file_, "--masked"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole outputs must be identical, not only one column.
  EXPECT_EQ(r.out, zdl({"analyze", file_}).out);
}

TEST_F(ZdlWorkedExample, SpCorrectionBringsFmPrimeOfTheFirstAoiBackToF) {
  const RunResult r = zdl({"analyze", file_, "--sp-correction"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto row = csvRows(r.out).at(0);
  // With Fm' equal to F, Y(II) = (Fm' - F)/Fm' comes out as 0.
  EXPECT_EQ(row.at("Fm'"), row.at("F"));
  EXPECT_EQ(row.at("Y(II)"), "0");
}

TEST(ZdlAnalyzeTest, EtrFactorForAoisWithoutAbsorptivity) {
  TempDir dir;
  const std::string file = dir.file("dim.xzdl");
  // A near-infrared mean of 15 gives no absorptivity.
  generate(file, {"--records", "1", "--par", "100", "--uniform", "200,1000,15,10,300,500"});
  struct Case {
    std::vector<std::string> extra;
    const char* etr;
  };
  // Y(II) stays 0.4 because Fm, F and Fm' are those of the worked example. With no option the ETR
  // is 100 x 0.4 x 0.42 = 16.8, a factor of 0.5 gives 100 x 0.4 x 0.5 = 20, and a factor of 0
  // gives 0.
  const Case cases[] = {{{}, "16.8"}, {{"--etr-factor", "0.5"}, "20"}, {{"--etr-factor", "0"}, "0"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analyze", file};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = zdl(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto row = csvRows(r.out).at(0);
    // Abs is 0 in every case, so only the factor changes ETR.
    EXPECT_EQ(row.at("Abs"), "0");
    EXPECT_EQ(row.at("ETR"), c.etr);
  }
}

TEST(ZdlAnalyzeTest, InhibitionRelativeToTheReferenceAoi) {
  TempDir dir;
  const std::string file = dir.file("leaf.xzdl");
  generate(file, {"--records", "2"});
  // Three AOIs on the synthetic leaf; each --ref makes its AOI the reference.
  for (const char* ref : {"1", "2", "3"}) {
    // A 3 x 1 grid gives three AOIs, so two records give six rows.
    const RunResult r = zdl({"analyze", file, "--grid", "3x1", "--ref", ref});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = csvRows(r.out);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t rec = 0; rec < 2; ++rec) {
      // Within each record the reference row sits at rec x 3 + ref - 1. For example, record 2 with
      // --ref 3 is row index 5.
      const double yref = std::stod(rows[rec * 3 + std::stoi(ref) - 1].at("Y(II)"));
      for (std::size_t k = 0; k < 3; ++k) {
        const auto& row = rows[rec * 3 + k];
        const double y = std::stod(row.at("Y(II)"));
        // For example, yref 0.5 and y 0.4 give (0.5 - 0.4)/0.5 = 0.2, and a reference yield of 0
        // or less gives 0. The tolerance absorbs the six-digit rounding of the CSV text.
        const double expected = yref > 0 ? (yref - y) / yref : 0.0;
        EXPECT_NEAR(std::stod(row.at("Inh")), expected, 1e-5) << "ref " << ref << " aoi " << k + 1;
      }
    }
  }
}

TEST(ZdlAnalyzeTest, MaskedAoisLeaveTheBackgroundOut) {
  TempDir dir;
  const std::string file = dir.file("leaf.xzdl");
  generate(file, {"--records", "2"});
  // The whole-frame AOI holds the dark background around the synthetic leaf:
  // averaged over all of it, F, Fm' and the yield come out lower than over
  // the leaf's own pixels.
  const auto whole = csvRows(zdl({"analyze", file}).out);
  const auto masked = csvRows(zdl({"analyze", file, "--masked"}).out);
  // Each run must give one row per record, both with and without --masked.
  ASSERT_EQ(whole.size(), 2u);
  ASSERT_EQ(masked.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    for (const char* column : {"F", "Fm'", "Y(II)"})
      EXPECT_GT(std::stod(masked[i].at(column)), std::stod(whole[i].at(column)))
          << "record " << i + 1 << " " << column;
  }
}

TEST(ZdlAnalyzeTest, EveryFileVariant) {
  TempDir dir;
  // Three versions times two extensions give six generated files, each with two records.
  for (const char* version : {"2.52", "2.53", "2.56"}) {
    for (const char* ext : {".zdl", ".xzdl"}) {
      const std::string file = dir.file(std::string("m") + version + ext);
      generate(file, {"--version", version, "--records", "2"});
      const RunResult r = zdl({"analyze", file, "--aoi", "rect:200,150,439,329"});
      ASSERT_EQ(r.status, 0) << file << ": " << r.err;
      const auto rows = csvRows(r.out);
      ASSERT_EQ(rows.size(), 2u) << file;
      // Fv/Fm is checked on record 1 and Y(II) on record 2, so both records of every variant must
      // read as positive values.
      EXPECT_GT(std::stod(rows[0].at("Fv/Fm")), 0.0) << file;
      EXPECT_GT(std::stod(rows[1].at("Y(II)")), 0.0) << file;
    }
  }
}

struct InfoVariant {
  const char* version;
  const char* ext;
  // The expected text after the frames: label of the info report.
  const char* frames;
};

TEST(ZdlInfoTest, EveryFileTheConverterConverts) {
  TempDir dir;
  const InfoVariant variants[] = {
      {"2.52", ".zdl", "8-bit header, 8-bit records"},
      {"2.52", ".xzdl", "16-bit header, 8-bit records"},
      {"2.53", ".zdl", "8-bit header, 8-bit records"},
      {"2.53", ".xzdl", "16-bit header, 16-bit records"},
      {"2.56", ".zdl", "8-bit header, 8-bit records"},
      {"2.56", ".XZDL", "16-bit header, 16-bit records"},
  };
  for (const InfoVariant& v : variants) {
    const std::string file = dir.file(std::string("m") + v.version + v.ext);
    generate(file, {"--version", v.version, "--records", "3", "--par", "50,60,70"});
    // Each variant must first pass through the converter at ZDL2TIFF_PATH, so only files that tool
    // reads are used here.
    ASSERT_EQ(runProgram(ZDL2TIFF_PATH, {file}).status, 0) << file;
    const RunResult r = zdl({"info", file});
    ASSERT_EQ(r.status, 0) << file << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // The version line drops the point: "2.53" with index 1 erased becomes "253".
    const std::string number = std::string(v.version).erase(1, 1);
    EXPECT_NE(r.out.find("\nversion:    " + number + "\n"), std::string::npos) << r.out;
    // The upper-case .XZDL is reported like .xzdl, so the extension's case does not change how the
    // file is read.
    EXPECT_NE(r.out.find(std::string("\nframes:     ") + v.frames + "\n"), std::string::npos) << r.out;
    // Record 3 has the third PAR value, 70, and 180 seconds, three minutes after the file's time.
    EXPECT_NE(r.out.find("\n3\t12.12.26\t10:03:00\t2026-12-12T10:03:00\t180\t70\n"),
              std::string::npos)
        << r.out;
  }
  for (const char* example : {"leaf.zdl", "leaf.xzdl"}) {
    // The two example files shipped under ZDL_SOURCE_DIR. EXPECT rather than ASSERT lets both be
    // checked even if one fails.
    const RunResult r = zdl({"info", std::string(ZDL_SOURCE_DIR) + "/examples/" + example});
    EXPECT_EQ(r.status, 0) << example << ": " << r.err;
    EXPECT_NE(r.out.find("\nrecords:    2\n"), std::string::npos) << r.out;
  }
}

TEST(ZdlInfoTest, WholeReport) {
  TempDir dir;
  const std::string file = dir.file("m.xzdl");
  generate(file, {"--records", "2", "--par", "150,600", "--comment", "leaf sample", "--settings",
                  ", ff1.250, fmf0.800", "--typ", "2"});
  const RunResult r = zdl({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole report is compared at once, so any change of label, padding, order or number format
  // fails. The F and Fm factor lines show the settings text's ff1.250 and fmf0.800 as 1.25 and
  // 0.8, and each record lies 60 seconds after the one before.
  EXPECT_EQ(r.out,
            "file:       " + file + "\n"
            "version:    256\n"
            "frames:     16-bit header, 16-bit records\n"
            "Typ:        2 \"IC+\"\n"
            "Anz:        2\n"
            "PARmin:     150\n"
            "PARmax:     600\n"
            "date:       12.12.26\n"
            "time:       10:00:00\n"
            "ISO 8601:   2026-12-12T10:00:00\n"
            "comment:    leaf sample\n"
            "settings:   , ff1.250, fmf0.800\n"
            "F factor:   1.25\n"
            "Fm factor:  0.8\n"
            "log_tau:    7\n"
            "t_Faktor:   1\n"
            "records:    2\n"
            "record\tdate\ttime\tISO 8601\tseconds\tPAR\n"
            "1\t12.12.26\t10:01:00\t2026-12-12T10:01:00\t60\t150\n"
            "2\t12.12.26\t10:02:00\t2026-12-12T10:02:00\t120\t600\n");

  const RunResult j = zdl({"info", file, "--json"});
  ASSERT_EQ(j.status, 0) << j.err;
  const auto o = nlohmann::json::parse(j.out);
  // The JSON gives the type both as the number Typ and as the text TypStr, and keeps the version
  // as a number without the point.
  EXPECT_EQ(o["version"], 256);
  EXPECT_EQ(o["Typ"], 2);
  EXPECT_EQ(o["TypStr"], "IC+");
  EXPECT_EQ(o["Anz"], 2);
  EXPECT_EQ(o["settings"], ", ff1.250, fmf0.800");
  EXPECT_EQ(o["F_factor"], 1.25);
  EXPECT_EQ(o["Fm_factor"], 0.8);
  EXPECT_EQ(o["dateTime"], "2026-12-12T10:00:00");
  ASSERT_EQ(o["records"].size(), 2u);
  EXPECT_EQ(o["records"][1]["seconds"], 120.0);
  EXPECT_EQ(o["records"][1]["PAR"], 600);
}

TEST(ZdlInfoTest, DatesThatDoNotParseAreLeftEmpty) {
  TempDir dir;
  const std::string file = dir.file("odd.zdl");
  generate(file, {"--records", "1", "--date", "99.99.99"});
  const RunResult r = zdl({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // An unparsable date leaves the ISO 8601 value empty, with no space after the label.
  EXPECT_NE(r.out.find("\nISO 8601:\n"), std::string::npos) << r.out;
  // The record line keeps the raw date text, while both the ISO 8601 and the seconds columns are
  // empty.
  EXPECT_NE(r.out.find("\n1\t99.99.99\t10:01:00\t\t\t100\n"), std::string::npos) << r.out;
  const auto o = nlohmann::json::parse(zdl({"info", file, "--json"}).out);
  EXPECT_EQ(o["dateTime"], "");
  // In JSON the missing seconds are null, not 0.
  EXPECT_TRUE(o["records"][0]["seconds"].is_null());
}

struct OptionCase {
  std::vector<std::string> args;  // the argument FILE stands for a good measurement file
  std::string message;            // {file} stands for its path
};

TEST(ZdlOptionsTest, MistakesExitWithTwoAndOneLine) {
  TempDir dir;
  const std::string file = dir.file("m.xzdl");
  generate(file, {"--records", "1"});
  // 101 --aoi options give one AOI more than the set holds.
  std::vector<std::string> hundredAndOne = {"analyze"};
  for (int i = 0; i < 101; ++i) {
    hundredAndOne.push_back("--aoi");
    hundredAndOne.push_back("rect:0,0,9,9");
  }
  hundredAndOne.push_back("FILE");
  // 10x10 plus one rect is also 101 AOIs. With only one AOI, --ref 2 falls outside 1 to 1.
  const OptionCase cases[] = {
      {{}, "A subcommand is required"},
      {{"transmogrify", "FILE"}, "A subcommand is required"},
      {{"info"}, "FILE is required"},
      {{"info", "FILE", "--csv"}, "The following argument was not expected: --csv"},
      {{"info", "FILE", "FILE"}, "The following argument was not expected: {file}"},
      {{"analyze"}, "FILE is required"},
      {{"analyze", "FILE", "--aoi"}, "--aoi: 1 required SHAPE missing"},
      {{"analyze", "FILE", "--aoi", "circle:1,2,3"},
       "AOI 'circle:1,2,3': unknown shape 'circle' (rect, ellipse or poly)"},
      {{"analyze", "FILE", "--aoi", "rect:0,0,640,10"},
       "AOI 'rect:0,0,640,10': x '640' is not a whole number from 0 to 639"},
      {{"analyze", "FILE", "--grid", "0x3"},
       "grid '0x3': expected CxR, C and R at least 1, C x R at most 100"},
      {{"analyze", "FILE", "--grid", "10x10", "--aoi", "rect:0,0,1,1"},
       "more than 100 AOIs (the set holds at most 100)"},
      {hundredAndOne, "more than 100 AOIs (the set holds at most 100)"},
      {{"analyze", "FILE", "--ref", "2"}, "--ref 2: no such AOI (1 to 1)"},
      {{"analyze", "FILE", "--ref", "x"}, "Could not convert: --ref = x"},
      {{"analyze", "FILE", "--etr-factor", "abc"}, "Could not convert: --etr-factor = abc"},
      {{"analyze", "FILE", "--etr-factor", "inf"}, "--etr-factor: not a finite number"},
      {{"analyze", "FILE", "-o"}, "--output: 1 required FILE missing"},
      // Option mistakes are found before the file is opened.
      {{"analyze", "missing.zdl", "--grid", "x"},
       "grid 'x': expected CxR, C and R at least 1, C x R at most 100"},
  };
  for (const OptionCase& c : cases) {
    std::vector<std::string> args = c.args;
    // Every FILE is replaced. In the info FILE FILE case the unexpected argument is therefore the
    // path itself, which the message receives through {file}.
    for (std::string& a : args)
      if (a == "FILE") a = file;
    const RunResult r = zdl(args);
    // Every mistake must exit with 2, including the last case, whose file does not exist.
    EXPECT_EQ(r.status, 2) << c.message;
    std::string message = c.message;
    // Only the first {file} is replaced; 6 is the length of "{file}".
    if (const auto p = message.find("{file}"); p != std::string::npos) message.replace(p, 6, file);
    // The message is exactly one line on standard error, after the "zdl: " prefix.
    EXPECT_EQ(r.err, "zdl: " + message + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(ZdlOptionsTest, HelpDescribesEveryOption) {
  const RunResult top = zdl({"--help"});
  EXPECT_EQ(top.status, 0);
  // Only that each word appears somewhere is checked, not where.
  for (const char* word : {"info", "analyze"}) EXPECT_NE(top.out.find(word), std::string::npos) << word;
  const RunResult info = zdl({"info", "--help"});
  EXPECT_EQ(info.status, 0);
  for (const char* word : {"FILE", "--json"}) EXPECT_NE(info.out.find(word), std::string::npos) << word;
  const RunResult analyze = zdl({"analyze", "--help"});
  EXPECT_EQ(analyze.status, 0);
  // kHeaderLine must appear verbatim in the analyze help.
  for (const char* word : {"FILE", "--aoi", "rect:", "ellipse:", "poly:", "--grid", "--masked",
                           "--sp-correction", "--etr-factor", "--ref", "--json", "-o,--output",
                           kHeaderLine.c_str()})
    EXPECT_NE(analyze.out.find(word), std::string::npos) << word;
}

TEST(ZdlFileFailuresTest, ExitWithOneAndTheFailureText) {
  TempDir dir;
  const std::string good = dir.file("good.xzdl");
  generate(good, {"--records", "2"});
  const auto bytes = test::readFileBytes(good);

  const std::string truncated = dir.file("truncated.xzdl");
  // Half of a good file's bytes, so the data ends early.
  test::writeFileBytes(truncated,
                       std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  const std::string text = dir.file("text.zdl");
  // Plain text, which fails decompression.
  test::writeFileBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string magic = dir.file("magic.zdl");
  // A payload that decompresses but is refused by the file type check.
  test::writeFileBytes(magic, test::zlibCompress({6, 5, 'H', 'e', 'l', 'l', 'o'}));
  const std::string newer = dir.file("newer.zdl");
  // A generated file whose version number the reader does not accept.
  generate(newer, {"--version", "2.57", "--records", "1"});
  const std::string empty = dir.file("empty.zdl");
  test::writeFileBytes(empty, {});

  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {dir.file("missing.zdl"), dir.file("missing.zdl") + ": file not found"},
      {dir.path(), dir.path() + ": file not found"},
      {truncated, truncated + ": EReadError: Stream-Lesefehler"},
      {text, text + ": EZDecompressionError: data error"},
      {magic, magic + ": EwrongFileTyp: No Verdolumen file."},
      {newer, newer + ": EwrongFileTyp: File version unknown."},
  };
  for (const Case& c : cases) {
    for (const char* command : {"info", "analyze"}) {
      const RunResult r = zdl({command, c.path});
      // Both commands must exit with 1, give the same message and print nothing on standard
      // output.
      EXPECT_EQ(r.status, 1) << command << " " << c.path;
      EXPECT_EQ(r.err, "zdl: " + c.message + "\n") << command;
      EXPECT_EQ(r.out, "") << command;
    }
  }
  // An empty file fails too (whatever the inflater calls it), never status 0 or a crash.
  const RunResult r = zdl({"info", empty});
  EXPECT_EQ(r.status, 1);
  // rfind from position 0 can match only at the start, so this checks that the message starts with
  // the prefix.
  EXPECT_EQ(r.err.rfind("zdl: " + empty + ": ", 0), 0u) << r.err;

  // A failed load leaves no output file behind.
  const std::string out = dir.file("out.csv");
  EXPECT_EQ(zdl({"analyze", truncated, "-o", out}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ZdlFileFailuresTest, OutputThatCannotBeWritten) {
  TempDir dir;
  const std::string file = dir.file("m.xzdl");
  generate(file, {"--records", "1"});
  const std::string out = dir.file("no/such/dir/out.csv");
  const RunResult r = zdl({"analyze", file, "-o", out});
  EXPECT_EQ(r.status, 1);
  // The failure names the output path with the system's text for a missing directory, with status
  // 1.
  EXPECT_EQ(r.err, "zdl: " + out + ": No such file or directory\n");
}

#endif

}  // namespace
}  // namespace zdl
